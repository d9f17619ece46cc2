/*
 * Sets the simulated clock to chosen moments and compares the texts, which works because the
 * routines read the clock anew when called.
 */
#include "common/time_texts.h"

#include <gtest/gtest.h>

#include "sim/sim_platform.h"

namespace common {

namespace {

// The hours cover both turning points of the 12-hour form: 11:59a to 12:00p, where the letter
// changes, and 12 to 13, where 12 starts to be taken off.
TEST(TimeTexts, FormatTheTimeOfDay) {
  sim::SimPlatform pc;
  const struct {
    int hour, minute;
    const char* twelve;
    const char* twentyFour;
  } cases[] = {
      {0, 0, "12:00a", "00:00"},  {0, 5, "12:05a", "00:05"},   {7, 5, "07:05a", "07:05"},
      {9, 30, "09:30a", "09:30"}, {11, 59, "11:59a", "11:59"}, {12, 0, "12:00p", "12:00"},
      {13, 7, "01:07p", "13:07"}, {21, 30, "09:30p", "21:30"}, {23, 59, "11:59p", "23:59"},
  };
  for (const auto& c : cases) {
    pc.simClock().Set({1994, 3, 4, c.hour, c.minute, 42, 0});
    EXPECT_EQ(TimeString12(), c.twelve);
    EXPECT_EQ(TimeString24(), c.twentyFour);
  }
}

TEST(TimeTexts, FormatTheDate) {
  sim::SimPlatform pc;
  const struct {
    int year, month, day;
    const char* text;
  } cases[] = {
      {1994, 3, 4, "03-04-94"},
      {2000, 1, 1, "01-01-00"},
      {2026, 12, 31, "12-31-26"},
      {1980, 10, 9, "10-09-80"},
  };
  for (const auto& c : cases) {
    pc.simClock().Set({c.year, c.month, c.day, 23, 0, 0, 0});
    EXPECT_EQ(DateString(), c.text);
  }
}

}  // namespace

}  // namespace common
