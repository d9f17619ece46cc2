#include "common/file_tests.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/dos/errors.h"
#include "sim/sim_platform.h"
#include "support/other_user.h"
#include "support/temp_dir.h"

namespace common {

namespace {

class FileTests : public ::testing::Test {
 protected:
  void SetUp() override { pc_.dos().SetCurrentDir(dir_); }
  void Make(const std::string& name, std::size_t size) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << std::string(size, 'x');
  }

  sim::SimPlatform pc_;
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

// A read-only file stops the program when it is sized for writing, and is sized when it is only
// read. As root, rights bind nobody, so the sizing runs in a child that has become the
// unprivileged user.
TEST_F(FileTests, AReadOnlyFileStopsTheProgramUnlessItIsOnlyRead) {
  Make("locked.dat", 3);
  const std::string path = dir_ + "/locked.dat";
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);  // for the unprivileged user
  const std::optional<uid_t> user = UserBoundByPermissions();
  auto sizeAs = [&](FileUse use) {
    if (user) {
      const gid_t group = *user;
      if (setgroups(1, &group) != 0 || setgid(group) != 0 || setuid(*user) != 0) _exit(126);
    }
    if (access(path.c_str(), W_OK) == 0) _exit(127);  // nobody here is bound by the rights
    try {
      _exit(FileSizeOf("locked.dat", use) == 3 ? 0 : 1);
    } catch (const plat::RunError& e) {
      _exit(e.code());
    }
  };
  EXPECT_TRUE(FileExists("locked.dat"));
  EXPECT_EXIT(sizeAs(FileUse::kReadWrite), ::testing::ExitedWithCode(plat::kErrAccessDenied), "");
  EXPECT_EXIT(sizeAs(FileUse::kReadOnly), ::testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace common
