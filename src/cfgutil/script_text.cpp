#include "cfgutil/script_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace brimset {

namespace {

// The next character of UTF-8 text, from i, which it moves past it; -1 for a malformed one (a
// stray continuation byte, a lead byte cut short, an overlong form, a surrogate, a value beyond
// U+10FFFF), past which i moves by one byte.
int64_t NextCharacter(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int more;  // continuation bytes to come
  if (lead >= 0xC2 && lead <= 0xDF) more = 1;
  else if (lead >= 0xE0 && lead <= 0xEF) more = 2;
  else if (lead >= 0xF0 && lead <= 0xF4) more = 3;
  else return -1;
  char32_t cp = lead & (0x3F >> more);
  const std::size_t start = i;
  for (int k = 0; k < more; ++k) {
    if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) {
      i = start;
      return -1;
    }
    cp = (cp << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    i = start;
    return -1;
  }
  return cp;
}

}  // namespace

std::string Cp437AsUtf8(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) out += plat::Cp437Glyph(static_cast<uint8_t>(ch));
  return out;
}

std::optional<std::string> Utf8AsCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    int64_t cp = NextCharacter(utf8, i);
    int byte = cp < 0 ? -1 : plat::UnicodeToCp437(static_cast<char32_t>(cp));
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

std::string Utf8ShownAsCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    int64_t cp = NextCharacter(utf8, i);
    int byte = cp < 0 ? -1 : plat::UnicodeToCp437(static_cast<char32_t>(cp));
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

std::string WithoutAnsiSequences(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\x1b') {
      out += line[i];
      continue;
    }
    if (i + 1 < line.size() && line[i + 1] == '[') {
      i += 2;
      while (i < line.size() &&
             (static_cast<uint8_t>(line[i]) < 0x40 || static_cast<uint8_t>(line[i]) > 0x7E))
        ++i;
    }
  }
  return out;
}

}  // namespace brimset
