#pragma once
// Small text and number routines every program shares. Texts are code page 437.
#include <cstdint>
#include <string>

namespace common {

// The text preceded by 40 - length/2 blanks, when that is at least one; cut at 255 characters.
std::string CentreText(const std::string& text);

// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits, and
// nothing after them. The value is taken modulo 65536 as a signed 16-bit number; any other
// text, a decimal value above 2147483647 or a hexadecimal one of more than 32 bits gives 0.
int16_t StrToInt(const std::string& text);
// The same reading before the value is taken modulo 65536: a 32-bit number (a hexadecimal one of
// 32 bits taken as signed), 0 for any text StrToInt gives 0 for.
int32_t StrToLongInt(const std::string& text);

// The decimal digits of the value read as unsigned (-1 gives 65535).
std::string IntToStr(uint16_t value);

// Only the 26 ASCII letters change; every other character stays as it is.
std::string UpperCase(std::string text);
std::string LowerCase(std::string text);

}  // namespace common
