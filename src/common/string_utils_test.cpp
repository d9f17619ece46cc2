/*
 * Checks number parsing, unsigned printing, centring and case conversion against tables of inputs
 * and expected results, with most of the cases placed at the edges of the accepted forms and
 * ranges.
 */
#include "common/string_utils.h"

#include <gtest/gtest.h>

namespace common {

namespace {

// The expected values are those left after narrowing to 16 bits: 2147483647 is 0x7FFFFFFF, whose
// low half 0xFFFF reads as -1, and -2147483647 is 0x80000001, whose low half is 1. 65536 is a
// valid number that still gives 0.
TEST(StrToInt, ReadsEveryForm) {
  const struct {
    std::string text;
    int16_t value;
  } cases[] = {
      {" 42", 42},
      {"   +5", 5},
      {"-7", -7},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"70000", 4464},
      {"40000", -25536},
      {"65536", 0},
      {"32767", 32767},
      {"2147483647", -1},
      {"-2147483647", 1},
      {"$FFFFFFFF", -1},
      {"$000000001", 1},
      {"0", 0},
      // Not numbers at all: 0.
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"+", 0},
      {"$", 0},
      {"-$", 0},
      {"42 ", 0},
      {"4.2", 0},
      {"--5", 0},
      {"$1G", 0},
      {"1$F", 0},
      {"\t5", 0},
      {"x", 0},
      // Out of range: 0, however large.
      {"2147483648", 0},
      {"-2147483649", 0},
      {"$100000000", 0},
      {std::string(300, '9'), 0},
      // Leading zeros carry no value, however many.
      {std::string(300, '0') + "42", 42},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntToStr, ReadsTheValueAsUnsigned) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(4464), "4464");
  EXPECT_EQ(IntToStr(static_cast<uint16_t>(-1)), "65535");
  EXPECT_EQ(IntToStr(static_cast<uint16_t>(-25536)), "40000");
}

// Lengths 78 and 79 both halve to 39 and get one blank; from 80 on there is none.
TEST(CentreText, PadsToTheMiddleOfAnEightyColumnLine) {
  const struct {
    std::size_t length;
    std::size_t blanks;
  } cases[] = {{0, 40}, {1, 40}, {2, 39}, {11, 35}, {78, 1}, {79, 1}, {80, 0}, {81, 0}, {200, 0}};
  for (const auto& c : cases) {
    const std::string text(c.length, 'x');
    EXPECT_EQ(CentreText(text), std::string(c.blanks, ' ') + text) << c.length;
  }
  EXPECT_EQ(CentreText(std::string(300, 'x')).size(), 255u);
}

TEST(CaseConversion, ChangesOnlyTheAsciiLetters) {
  // The characters @ [ ` { stand directly before and after the two letter ranges, so a comparison
  // off by one would change them.
  const std::string mixed = "aZ09 \x84\x8E{}@[`";  // a-umlaut and A-umlaut stay as they are
  EXPECT_EQ(UpperCase(mixed), "AZ09 \x84\x8E{}@[`");
  EXPECT_EQ(LowerCase(mixed), "az09 \x84\x8E{}@[`");
}

}  // namespace

}  // namespace common
