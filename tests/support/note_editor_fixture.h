#pragma once
// Test support for the note entry scenarios: a remote ANSI caller on COM1 of the simulated PC,
// the default configuration, the door state of a caller below sysop level, and a home
// directory of its own under /tmp, which is also the current directory (so the bulletin files
// land there too).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/program_units.h"
#include "common/styled_writer.h"
#include "common/time_texts.h"
#include "door/door_log.h"
#include "door/door_state.h"
#include "driver/driver.h"
#include "formats/config_record.h"
#include "sim/sim_platform.h"
#include "support/door_test_util.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

class NoteScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_.dos().SetCurrentDir(dir_);
    AttachCaller();
    common::StartUnits();
    door_test::StartRemoteCaller();
    door::DoorState.HomeDir = dir_ + "/";
    door::DoorState.FirstName = "John";
    door::DoorState.LastName = "Doe";
    door::DoorState.SysopName = common::Config.SysopName;
    door::DoorState.BbsName = common::Config.BbsName;
    door::DoorState.BulletinBase = "NEWS";
    driver::OpenLink(1, 38400, 38400, "John Doe", "John Doe", 60, driver::EmuAnsi, 0);
    door_test::HoldCallerTime();
    door::StartLog();
    link_->ClearSent();
  }

  void TearDown() override {
    door::CloseLog();
    door::ResetDoorState();
  }

  // The caller's line; a test may put a modem model of its own there.
  virtual void AttachCaller() { link_ = &pc_.simLink(); }

  void MakeSysop() { door::DoorState.SecurityLevel = common::Config.SysopSecurity; }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string ReadFile(const std::string& name) const { return FileBytes(Path(name)); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  // What the caller was sent, without the colour and cursor sequences.
  std::string Shown() const { return door_test::WithoutAnsi(link_->Sent()); }

  // The lines the log gained after the start-up's separator and "ran" line, without their time
  // stamps ("09:30 <> 03-04-94").
  std::vector<std::string> LogEvents() const {
    std::vector<std::string> events;
    std::string log = ReadFile("Brimlet.log");
    std::size_t ran = log.find(" ran Brimlet\r\n");
    if (ran == std::string::npos) return events;
    log.erase(0, ran + 14);
    for (std::size_t at; (at = log.find("\r\n")) != std::string::npos; log.erase(0, at + 2)) {
      const std::size_t stamp = std::min<std::size_t>(at, 17);
      events.push_back(log.substr(stamp, at - stamp));
    }
    return events;
  }

  sim::SimPlatform pc_;
  sim::SimLink* link_ = nullptr;
  TempDir tmp_{"brimlet-note-"};
  std::string dir_ = tmp_.Path();
};
