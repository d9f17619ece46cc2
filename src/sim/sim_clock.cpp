/*
 * Converts between calendar dates and milliseconds since 1980-01-01, and builds the simulated
 * clock's readings from them. Now() adds the start, the calendar offset and the elapsed time, then
 * splits the sum into date and time of day; Set() changes the offset alone, so a calendar jump
 * never disturbs the monotonic count.
 */
#include "sim/sim_clock.h"

namespace sim {
namespace {

// Days from 1980-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as months of the year before, so a leap day falls at the year's
  // end: 1 March is day 0, 1 January day 306.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 - 3652;  // 3652 days from 1970 to 1980
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468 + 3652;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections keep a leap day in its own year: day 1460 gives 1459 / 365 = 3, not 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int64_t ToMs(const plat::DosDateTime& t) {
  return ((DaysFromCivil(t.year, t.month, t.day) * 24 + t.hour) * 60 + t.minute) * 60000LL +
         t.second * 1000LL + t.hundredths * 10LL;
}

}  // namespace

SimClock::SimClock(plat::DosDateTime start) : startMs_(ToMs(start)) {}

plat::DosDateTime SimClock::Now() {
  int64_t ms = startMs_ + calendarOffsetMs_ + elapsedMs_;
  plat::DosDateTime t;
  CivilFromDays(ms / 86400000, t.year, t.month, t.day);
  int64_t inDay = ms % 86400000;
  t.hour = static_cast<int>(inDay / 3600000);
  t.minute = static_cast<int>(inDay / 60000 % 60);
  t.second = static_cast<int>(inDay / 1000 % 60);
  t.hundredths = static_cast<int>(inDay / 10 % 100);
  return t;
}

void SimClock::Set(plat::DosDateTime when) {
  // Elapsed time is taken off because Now() adds it again: the next reading is exactly `when`.
  calendarOffsetMs_ = ToMs(when) - startMs_ - elapsedMs_;
}

}  // namespace sim
