#pragma once
// What BrimSet's tests share: a simulated PC started afresh, with the common unit and the
// toolkit initialised, a temporary current directory, and small readers of the screen cells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cfgutil/toolkit.h"
#include "common/common_unit.h"
#include "common/program_units.h"
#include "sim/sim_platform.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

class SimPcTest : public ::testing::Test {
 protected:
  SimPcTest() {
    common::StartUnits();
    brimset::InitToolkit();
    pc_.SetTimeLimitMs(60 * 1000);
  }

  plat::Screen& screen() { return pc_.screen(); }
  sim::SimKeyboard& keys() { return pc_.simKeyboard(); }
  void Ext(uint8_t scan) { keys().TypeExtended(scan); }

  // The characters of a row from a column, len wide.
  std::string Text(int row, int col, int len) { return screen().RowText(row).substr(col - 1, len); }
  uint8_t Attr(int col, int row) { return screen().AttrAt(col, row); }
  // True when every cell of the run has the attribute.
  bool RunHasAttr(int row, int col, int len, uint8_t attr) {
    for (int c = col; c < col + len; ++c)
      if (screen().AttrAt(c, row) != attr) return false;
    return true;
  }

  sim::SimPlatform pc_;
};

// A test that also works in a temporary current directory of its own.
class SimPcDirTest : public SimPcTest {
 protected:
  SimPcDirTest() {
    pc_.dos().SetCurrentDir(dir_);
    pc_.dos().SetEnv("RA", std::nullopt);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const { return FileBytes(Path(name)); }

  TempDir tmp_{"brim_cfgutil_"};
  std::string dir_ = tmp_.Path();
};
