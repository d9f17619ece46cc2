#pragma once
// The colour vocabulary of the ANSI bulletin: PC colour numbers as ANSI sequences, and the
// pipe codes "|01" to "|15" a caller may put in a note.
#include <cstdint>
#include <string>

namespace common {

// The sequence of foreground colour 1-15 ("\x1b[0;34m" for 1); empty for 0 and above 15.
// Every one starts with attribute 0 or 1 and so resets the background as well.
std::string AnsiForeground(int colour);
// The sequence of background colour 1-7 ("\x1b[44m" for 1); empty for 0 and above 7.
std::string AnsiBackground(int colour);

// Takes every pipe code out of the text, code 1 first, code 15 last. With toAnsi set and the
// configuration's PipeCodes on, each becomes the foreground sequence of its colour; otherwise
// it simply vanishes.
std::string ConvertPipeCodes(std::string text, bool toAnsi);

// Takes out every Ctrl-K followed by "X" or "x", including pairs the removal itself forms.
std::string StripCtrlKX(std::string text);

}  // namespace common
