#pragma once
// The DOS clock and calendar, and a millisecond timer for waits.
#include <cstdint>

namespace plat {

struct DosDateTime {
  int year = 1980, month = 1, day = 1;  // year with four digits
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (negative before it).
constexpr int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DosDateTime Now() = 0;      // local date and time of day
  virtual int64_t MonotonicMs() = 0;  // never falls back
  virtual void Sleep(int ms) = 0;     // the plain wait; Platform::Delay adds flushing
  // Seconds since 1970-01-01 00:00 UTC, for times a BBS writes with their zone. A clock that
  // knows no zone (the simulated PC's) reads its calendar as UTC.
  virtual int64_t UnixSeconds() {
    const DosDateTime now = Now();
    return DaysFromCivil(now.year, now.month, now.day) * 86400 + now.hour * 3600 + now.minute * 60 +
           now.second;
  }
};

}  // namespace plat
