#pragma once
// The FOSSIL link to the caller, and the orderly end of the program.
#include <cstdint>
#include <string>

namespace driver {

void OpenLink(int32_t port, int32_t rate, int32_t spareRate, const std::string& name1,
              const std::string& name2, int32_t timeLeft, uint8_t emulation, uint8_t statusRow);
bool RemoteCharReady();
// A pause that only gives a modem or a multitasker time: Delay(ms), or, with NoPauses, no more
// than writing out what is queued.
void ModemPause(int ms);
// A key the program will not take: a bell for a remote caller whose typing comes translated
// from UTF-8 (such a caller's terminal has no way to say what did not arrive), nothing for any
// other caller.
void RefuseKey();
// The caller's character set as the sysop reads it: the link's, CP437 for a local caller.
std::string CallerCharsetText();
void PurgeInput();
void DrainOutput();
[[noreturn]] void DoorExit();
[[noreturn]] void LostCarrierExit();

}  // namespace driver
