#pragma once
// Keys from both sides, and the supervision of the caller's time while the driver waits.
#include <cstdint>
#include <string>

namespace driver {

// The one taker of keys, from the local keyboard and from the caller: waits for a key and gives
// it, supervising the caller's time on every pass and calling the program's OnKeyWait hook on
// each pass that finds none. A remote ANSI key sequence (Esc [ A) comes as one key, 27.
char GetKey();
// The bytes of the ANSI sequence the key GetKey last gave stands for; empty when that was a key
// of one byte or a local key.
const std::string& KeySequence();
bool KeyReady();
std::string InputLine(uint16_t maxLen, bool upperCase);
void ReleaseTimeSlice();
std::string TimeLeftText();
// The warning at the start of an idle caller's last minute: two bells, half a second, a bell.
void InactivityBells();
[[noreturn]] void InactivityExit();
[[noreturn]] void TimeLimitExit();

}  // namespace driver
