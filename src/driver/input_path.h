#pragma once
// Keys from both sides, and the supervision of the caller's time while the driver waits.
#include <cstdint>
#include <string>

char GetKey();
bool KeyReady();
std::string InputLine(uint16_t maxLen, bool upperCase);
void ReleaseTimeSlice();
std::string TimeLeftText();
// The warning at the start of an idle caller's last minute: two bells, half a second, a bell.
void InactivityBells();
[[noreturn]] void InactivityExit();
[[noreturn]] void TimeLimitExit();
