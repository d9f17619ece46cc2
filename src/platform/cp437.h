#pragma once
// Code page 437, the PC's character set, as Unicode: how a screen cell's byte looks on a
// terminal, and which byte a character typed on a UTF-8 terminal stands for.
#include <cstdint>
#include <string>

namespace plat {

// The Unicode character of a CP437 byte. The control range 01h-1Fh and 7Fh have glyphs on the
// PC screen (smileys, arrows, the house) and get them here too; 00h and FFh look blank.
char32_t Cp437ToUnicode(uint8_t ch);
// The CP437 byte of a Unicode character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t cp);
// Appends the UTF-8 form of a Unicode character.
void AppendUtf8(std::string& out, char32_t cp);
// The UTF-8 text of a CP437 byte as the screen shows it.
std::string Cp437Glyph(uint8_t ch);

}  // namespace plat
