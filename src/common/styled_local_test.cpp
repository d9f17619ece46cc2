#include <gtest/gtest.h>

#include "common/styled_writer.h"
#include "sim/sim_platform.h"

namespace common {

namespace {

TEST(WriteStyledLocal, ColoursByClassAndKeepsTheBackground) {
  sim::SimPlatform pc;
  plat::Screen& screen = pc.screen();
  screen.SetTextAttr(0x1C);  // light red on blue
  WriteStyledLocal(
      "  Ab1! \xFE\x7F"
      "z");
  const struct {
    uint8_t ch, attr;
  } cells[] = {
      {' ', 0x1C},  {' ', 0x1C},  // leading blanks before any colour is set
      {'A', 0x17},  {'b', 0x1F},  {'1', 0x1B},
      {'!', 0x19},  {' ', 0x19},  // a blank keeps the colour before it
      {0xFE, 0x11}, {0x7F, 0x11}, {'z', 0x1F},
  };
  for (int i = 0; i < static_cast<int>(std::size(cells)); ++i) {
    EXPECT_EQ(screen.CharAt(i + 1, 1), cells[i].ch) << i;
    EXPECT_EQ(screen.AttrAt(i + 1, 1), cells[i].attr) << i;
  }
  EXPECT_EQ(screen.WhereX(), 11);
}

}  // namespace

}  // namespace common
