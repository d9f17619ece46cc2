#include "common/rules.h"

#include <gtest/gtest.h>

#include "common/config.h"
#include "common/pipe_codes.h"
#include "sim/sim_platform.h"

namespace common {

using formats::ConfigRecord;
using formats::LineTypeDouble;

namespace {

// Splits the bulletin's rule into the colour each rule character is drawn in, checking that
// a sequence only comes before an even position.
std::vector<int> ShadesOf(const std::string& ansi, char ruleChar) {
  std::vector<int> shades;
  int current = -1;
  for (std::size_t i = 0; i < ansi.size();) {
    if (ansi[i] == ruleChar) {
      shades.push_back(current);
      ++i;
      continue;
    }
    int colour = -1;
    for (int c = 1; c <= 15 && colour < 0; ++c)
      if (ansi.compare(i, AnsiForeground(c).size(), AnsiForeground(c)) == 0) colour = c;
    EXPECT_GE(colour, 0) << "unexpected byte at " << i;
    if (colour < 0) break;
    EXPECT_NE(colour, current) << "a sequence that changes nothing at " << i;
    EXPECT_TRUE(shades.empty() || shades.size() % 2 == 1) << "a change at an odd position";
    current = colour;
    i += AnsiForeground(colour).size();
  }
  return shades;
}

TEST(WriteRuleToFile, ChangesTheShadeOnlyWhereItChanges) {
  sim::SimPlatform pc;
  Config.ColorLinesDark = 1;
  Config.ColorLinesLight = 9;
  Config.LineType = std::string(LineTypeDouble);

  std::string empty;
  WriteRuleToFile(empty, 0);
  EXPECT_EQ(empty, "\x1b[0;34m");

  int light = 0, total = 0;
  for (int i = 0; i < 50; ++i) {
    std::string ansi;
    WriteRuleToFile(ansi, 79);
    const std::vector<int> shades = ShadesOf(ansi, '\xCD');
    ASSERT_EQ(shades.size(), 79u);
    EXPECT_EQ(shades[0], 1);  // the rule begins dark
    for (int s : shades) light += s == 9;
    total += 79;
  }
  // A light segment starts at an even position with a chance of 35 in 99 and covers it and the
  // odd position after it.
  EXPECT_GT(light, total * 25 / 100);
  EXPECT_LT(light, total * 45 / 100);

  // Two equal shades: nothing but the first sequence.
  Config.ColorLinesLight = 1;
  std::string plain;
  WriteRuleToFile(plain, 10);
  EXPECT_EQ(plain, "\x1b[0;34m" + std::string(10, '\xCD'));
  Config = ConfigRecord{};
}

}  // namespace

}  // namespace common
