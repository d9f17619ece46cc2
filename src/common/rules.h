#pragma once
// Horizontal rules of the configured LineType character, their segments dark or, with a chance
// of 35 in 99 at each even position, light (ColorLinesDark, ColorLinesLight).
#include <string>

namespace common {

// A rule of count characters to the caller (and the local screen); no line end follows.
void WriteRule(int count);

// The same rule as ANSI text for the ANSI bulletin, appended to the text the bulletin writer
// builds: the dark sequence first, then a sequence only where the shade changes.
void WriteRuleToFile(std::string& ansi, int count);

}  // namespace common
