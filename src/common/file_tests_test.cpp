#include "common/file_tests.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/errors.h"
#include "platform/sim_platform.h"
#include "support/temp_dir.h"

namespace {

class FileTests : public ::testing::Test {
 protected:
  void SetUp() override { pc_.dos().SetCurrentDir(dir_); }
  void Make(const std::string& name, std::size_t size) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << std::string(size, 'x');
  }

  plat::SimPlatform pc_;
  TempDir tmp_{"brim_common_"};
  std::string dir_ = tmp_.Path();
};

TEST_F(FileTests, SizesFilesAndNothingElse) {
  Make("empty.dat", 0);
  Make("Brimlet.Cfg", 461);
  std::filesystem::create_directory(dir_ + "/NODE1");
  const struct {
    std::string path;
    bool exists;
    int32_t size;
  } cases[] = {
      {"empty.dat", true, 0},
      {"BRIMLET.CFG", true, 461},  // any letter case
      {dir_ + "/brimlet.cfg", true, 461},
      {"C:\\BRIMLET.CFG", false, -1},  // the drive is the root, not this directory
      {"missing.dat", false, -1},
      {"NODE1", false, -1},  // a directory
      {"*.cfg", false, -1},  // wildcards never match
      {"BRIMLET.CF?", false, -1},
      {"", false, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
    EXPECT_EQ(FileSizeOf(c.path), c.size) << c.path;
  }
}

TEST_F(FileTests, AFileThatCannotBeOpenedForWritingStopsTheProgram) {
  Make("locked.dat", 3);
  const std::string path = dir_ + "/locked.dat";
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  if (access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "running with the right to write anything";
  EXPECT_TRUE(FileExists("locked.dat"));
  try {
    FileSizeOf("locked.dat");
    FAIL() << "no run-time error";
  } catch (const plat::RunError& e) {
    EXPECT_EQ(e.code(), plat::kErrAccessDenied);
  }
}

}  // namespace
