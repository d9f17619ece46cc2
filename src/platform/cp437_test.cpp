/*
 * Checks sample glyphs as UTF-8 text, then that the bytes' characters are distinct and that the
 * upper half converts back to the same bytes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace plat {
namespace {

TEST(Cp437, GlyphsOfTheScreen) {
  struct Case {
    uint8_t byte;
    const char* utf8;
  } cases[] = {
      {0x00, " "},      {0x01, "\u263A"}, {0x03, "\u2665"}, {0x0D, "\u266A"}, {0x1B, "\u2190"},
      {0x41, "A"},      {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0x9E, "\u20A7"}, {0xB0, "\u2591"},
      {0xC9, "\u2554"}, {0xCD, "\u2550"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xF9, "\u2219"},
      {0xFA, "\u00B7"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437Glyph(c.byte), c.utf8) << int(c.byte);
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  // Starts at 1 because 00h shows as a space, which would repeat the glyph of 20h. The counter is
  // an int, as a uint8_t could never reach 256.
  for (int b = 1; b < 256; ++b) {
    char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "glyph of " << b << " used twice";
    if (b >= 0x80) {
      EXPECT_EQ(UnicodeToCp437(cp), b);
    }
  }
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the code page
  // This character needs more than 16 bits, so the lookup must not cut it short.
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), -1);
}

}  // namespace
}  // namespace plat
