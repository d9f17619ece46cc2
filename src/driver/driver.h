#pragma once
// The door driver: the input/output layer between a program and the caller. Everything works
// on the global DriverState (driver_state.h) and reaches the machine through the platform.
#include <cstdint>
#include <string>

#include "driver/driver_state.h"
#include "platform/clock.h"

// Start-up, readiness and the clock.
void DriverStartup();
void DriverReady();
// Seconds that grow by one a second and never fall back; only differences count.
int32_t ClockSeconds();
// The DOS days' seconds count from a calendar reading: days of 86400 s, years of 365 days, no
// leap day (so it falls back a day at 1 March of a leap year), in 32-bit arithmetic.
int32_t DosClockSeconds(const plat::DosDateTime& t);

// Small text routines used throughout the driver.
std::string DecimalText(int32_t n);
std::string TwoDigits(int32_t n);
std::string PadRight(const std::string& text, int width);
std::string Replicate(const std::string& text, int count);

// The FOSSIL link and the orderly end.
void OpenLink(int32_t port, int32_t rate, int32_t spareRate, const std::string& name1,
              const std::string& name2, int32_t timeLeft, uint8_t emulation, uint8_t statusRow);
bool RemoteCharReady();
// A key the program will not take: a bell for a remote caller whose typing comes translated
// from UTF-8 (such a caller's terminal has no way to say what did not arrive), nothing for any
// other caller.
void RefuseKey();
void PurgeInput();
void DrainOutput();
[[noreturn]] void DoorExit();
[[noreturn]] void LostCarrierExit();

// Output to both sides.
void SendRaw(const std::string& text);
void SendLine(const std::string& text, int count);
void SendRemote(const std::string& text, int count);
void DisplayText(const std::string& text, int count);
void MoveCursor(int n, char direction);
void EraseBack(int n);
void ClearScreen();
void ClearToEol();
void PositionCursor(int x, int y);
void SetTextAttr(uint8_t attr);
void SetTextFg(uint8_t colour);
void SetTextBg(uint8_t colour);

// Input and time supervision.
char GetKey();
bool KeyReady();
std::string InputLine(uint16_t maxLen, bool upperCase);
void ReleaseTimeSlice();
std::string TimeLeftText();
// The warning at the start of an idle caller's last minute: two bells, half a second, a bell.
void InactivityBells();
[[noreturn]] void InactivityExit();
[[noreturn]] void TimeLimitExit();

// The status line and direct screen writes.
void DrawStatusLine();
void DirectWrite(int column, int row, const std::string& text, uint8_t attr);
