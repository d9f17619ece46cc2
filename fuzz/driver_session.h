#pragma once
// A fresh simulated PC with the driver started and the link open to a remote ANSI caller, as
// the door has it once start-up is done. Each fuzz input gets its own.
#include <cstdint>
#include <memory>

#include "common/program_units.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "sim/sim_platform.h"

struct DriverSession {
  sim::SimPlatform pc;
  sim::SimLink& link = pc.simLink();

  explicit DriverSession(bool remote = true) {
    // A wait that never ends is a fault: it shows as an uncaught exception, not a hang.
    pc.SetTimeLimitMs(24LL * 3600 * 1000);
    common::StartUnits();
    driver::OpenLink(1, remote ? 38400 : 0, 0, "Fuzz Caller", "Fuzz", 3600, driver::EmuAnsi, 25);
  }
};

// Runs step, taking an orderly end of the program (hang-up, time-out) as a normal outcome.
template <typename Step>
void RunToEnd(Step step) {
  try {
    step();
  } catch (const plat::ProgramExit&) {
  }
}
