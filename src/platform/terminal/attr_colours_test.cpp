#include "platform/terminal/attr_colours.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(AttrColours, LooksOnSixteenAndEightColourTerminals) {
  struct Case {
    uint8_t attr;
    bool blinkEnabled;
    int colours;
    TerminalLook look;
  } cases[] = {
      {0x07, true, 16, {7, 0, false, false}},
      {0x1E, true, 16, {11, 4, false, false}},    // yellow on blue
      {0x4F, true, 16, {15, 1, false, false}},    // white on red
      {0x9E, true, 16, {11, 4, false, true}},     // blinking
      {0x9E, false, 16, {11, 12, false, false}},  // light blue background instead
      {0x1E, true, 8, {3, 4, true, false}},       // light colours as bold
      {0xF1, false, 8, {4, 7, false, false}},     // a light background falls back to its dark form
      {0xF1, true, 8, {4, 7, false, true}},
      {0x30, true, 8, {0, 6, false, false}},  // black on cyan
      // Light backgrounds an 8-colour terminal cannot show: the highlight bar and a field's
      // text (white on light blue), its fill (blue on light blue), a colour number on dark
      // grey, all reversed to their background's colour on light grey; light grey on white.
      {0x9F, false, 8, {7, 4, true, false, true}},
      {0x91, false, 8, {7, 4, false, false, true}},
      {0x8F, false, 8, {7, 0, true, false, true}},
      {0xF7, false, 8, {0, 7, false, false, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookOf(c.attr, c.blinkEnabled, c.colours), c.look)
        << std::hex << int(c.attr) << " blink " << c.blinkEnabled << " colours " << c.colours;
}

TEST(AttrColours, LineStreamSequences) {
  EXPECT_EQ(SgrOf(0x1E, true, 16), "\x1b[0;93;44m");
  EXPECT_EQ(SgrOf(0x1E, true, 8), "\x1b[0;1;33;44m");
  EXPECT_EQ(SgrOf(0xCF, false, 16), "\x1b[0;97;101m");
  EXPECT_EQ(SgrOf(0xCF, true, 16), "\x1b[0;5;97;41m");
  EXPECT_EQ(SgrOf(0x9F, false, 8), "\x1b[0;1;7;37;44m");
}

}  // namespace
}  // namespace plat
