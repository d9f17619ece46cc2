#pragma once
// A simulated PC whose sysop types one step at a time: whenever the program waits for a key and
// none is left, the screen as it stands is kept, then the next step's keys are typed. So a test
// sees exactly what the sysop saw before each step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cfgutil/toolkit.h"
#include "common/common_unit.h"
#include "common/program_units.h"
#include "sim/sim_platform.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

class SteppedPc : public sim::SimPlatform {
 public:
  void Steps(std::initializer_list<std::string> steps) { steps_.assign(steps); }
  bool StepsLeft() const { return !steps_.empty(); }
  const std::vector<plat::Screen>& Shots() const { return shots_; }

  void Idle(int maxMs = 100) override {
    if (!simKeyboard().KeyPressed() && !steps_.empty()) {
      shots_.push_back(screen());
      simKeyboard().Type(steps_.front());
      steps_.pop_front();
    }
    SimPlatform::Idle(maxMs);
  }

 private:
  std::deque<std::string> steps_;
  std::vector<plat::Screen> shots_;
};

class SteppedPcDirTest : public ::testing::Test {
 protected:
  SteppedPcDirTest() {
    common::StartUnits();
    brimset::InitToolkit();
    pc_.SetTimeLimitMs(60 * 1000);
    pc_.dos().SetCurrentDir(dir_);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const { return FileBytes(Path(name)); }
  // len characters of a row of a screen, from a column.
  static std::string Text(const plat::Screen& s, int row, int col, int len) {
    return s.RowText(row).substr(col - 1, len);
  }

  SteppedPc pc_;
  TempDir tmp_{"brim_cfgutil_"};
  std::string dir_ = tmp_.Path();
};
