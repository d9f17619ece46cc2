#pragma once
// The driver's start-up, its readiness before each call, and its clock.
#include <cstdint>

namespace driver {

// Starts the driver afresh: a fresh DriverState, the system and the display adapter detected.
void DriverStartup();
// Before each call that reaches the caller: DriverError says whether the link is open, and a
// status line moved to another row is drawn there.
void DriverReady();
// Seconds that grow by one a second and never fall back; only differences count.
int32_t ClockSeconds();

}  // namespace driver
