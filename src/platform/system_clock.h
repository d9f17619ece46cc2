#pragma once
// The machine's own clock: local date and time, a monotonic millisecond count, plain sleeps.
#include "platform/clock.h"

namespace plat {

class SystemClock : public Clock {
 public:
  DosDateTime Now() override;
  int64_t MonotonicMs() override;
  void Sleep(int ms) override;
  int64_t UnixSeconds() override;
};

}  // namespace plat
