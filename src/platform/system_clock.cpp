/*
 * Reads calendar time from CLOCK_REALTIME, which jumps when the system time is set, and measures
 * spans with CLOCK_MONOTONIC, which does not.
 */
#include "platform/system_clock.h"

#include <cerrno>
#include <ctime>

namespace plat {

DosDateTime SystemClock::Now() {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local {};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  DosDateTime d;
  // struct tm counts years from 1900 and months from 0.
  d.year = local.tm_year + 1900;
  d.month = local.tm_mon + 1;
  d.day = local.tm_mday;
  d.hour = local.tm_hour;
  d.minute = local.tm_min;
  d.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second is not a DOS time
  // 999,999,999 ns gives 99, so the field never reaches 100.
  d.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return d;
}

int64_t SystemClock::UnixSeconds() { return int64_t{time(nullptr)}; }

int64_t SystemClock::MonotonicMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

void SystemClock::Sleep(int ms) {
  if (ms <= 0) return;
  struct timespec left {
    ms / 1000, (ms % 1000) * 1000000L
  };
  // An interrupted nanosleep stores the unslept time in left, so a signal does not restart the
  // full wait.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace plat
