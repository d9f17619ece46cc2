#pragma once
// The character classes of the styled writers and their fixed colours.
#include <cstdint>

namespace common {

// The class colour of a character: punctuation light blue (9), digits light cyan (11),
// upper-case letters light grey (7), lower-case letters white (15), characters 128-254 blue
// (1); -1 for blanks, control characters, 127 and 255, which keep the colour before them.
inline int ClassColour(uint8_t ch) {
  if (ch >= '0' && ch <= '9') return 11;
  if (ch >= 'A' && ch <= 'Z') return 7;
  if (ch >= 'a' && ch <= 'z') return 15;
  if (ch >= 33 && ch <= 126) return 9;
  if (ch >= 128 && ch <= 254) return 1;
  return -1;
}

}  // namespace common
