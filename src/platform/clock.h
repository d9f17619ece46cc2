#pragma once
// The DOS clock and calendar, and a millisecond timer for waits.
#include <cstdint>

namespace plat {

struct DosDateTime {
  int year = 1980, month = 1, day = 1;  // year with four digits
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DosDateTime Now() = 0;      // local date and time of day
  virtual int64_t MonotonicMs() = 0;  // never falls back
  virtual void Sleep(int ms) = 0;     // the plain wait; Platform::Delay adds flushing
};

}  // namespace plat
