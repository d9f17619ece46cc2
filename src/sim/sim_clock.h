#pragma once
// The simulated PC's clock: a virtual time that waits advance instantly, and a calendar that
// tests may set.
#include <cstdint>

#include "platform/clock.h"

namespace sim {

class SimClock : public plat::Clock {
 public:
  explicit SimClock(plat::DosDateTime start = {1994, 3, 4, 9, 30, 0, 0});
  plat::DosDateTime Now() override;
  int64_t MonotonicMs() override { return elapsedMs_; }
  void Sleep(int ms) override { Advance(ms); }
  void Advance(int64_t ms) {
    if (ms > 0) elapsedMs_ += ms;
  }
  void Set(plat::DosDateTime when);  // the calendar jumps; the monotonic count does not

 private:
  int64_t startMs_;  // the calendar start, in ms since 1980-01-01 00:00
  int64_t elapsedMs_ = 0;
  int64_t calendarOffsetMs_ = 0;
};

}  // namespace sim
