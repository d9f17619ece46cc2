#pragma once
// A freshly started driver on a simulated PC, for the driver's scenario tests. Each test file
// names a fixture of its own after it (class FossilLinkTest : public DriverTest {}).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "sim/sim_platform.h"

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override { driver::DriverStartup(); }

  sim::SimLink& link() { return pc.simLink(); }
  plat::Screen& screen() { return pc.screen(); }
  int64_t nowMs() { return pc.simClock().MonotonicMs(); }

  // Opens the driver for a remote ANSI caller at 2400 bit/s; what opening sent is forgotten.
  void OpenRemote(uint8_t statusRow = 0, int32_t timeLeft = 3600,
                  uint8_t emulation = driver::EmuAnsi) {
    link();
    driver::OpenLink(1, 2400, 2400, "John Smith", "John Smith", timeLeft, emulation, statusRow);
    link().ClearSent();
  }
  void OpenLocal(uint8_t statusRow = 0, uint8_t emulation = driver::EmuAnsi) {
    driver::OpenLink(0, 0, 0, "John Smith", "John Smith", 3600, emulation, statusRow);
  }

  // Runs f, which must end the program, and returns the exit code (-1 when it returned).
  static int ExitCodeOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const plat::ProgramExit& e) {
      return e.code;
    }
    return -1;
  }

  std::string Cells(int col, int row, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(screen().CharAt(col + i, row));
    return s;
  }

  sim::SimPlatform pc;
};
