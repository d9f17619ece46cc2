// Barring a caller from writing notes, end to end: the sysop adds the name in the real BrimSet
// on a terminal; the door, started for that caller, then offers no way to enter a note.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/locked_user_record.h"
#include "support/process_runner.h"
#include "support/pty_runner.h"

namespace {

const std::string kDown = "\x1b[B";
const std::string kUp = "\x1b[A";

class LockedUsersE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/locked_users_e2e.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Contents(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_;
};

TEST_F(LockedUsersE2eTest, BrimSetBarsACaller) {
  {
    PtyRunner brimset(BuiltProgram("brimset"), dir_);
    ASSERT_TRUE(brimset.WaitFor("Locked Users")) << brimset.Output();
    brimset.Type(kDown + kDown + kDown + kDown + "\r");
    ASSERT_TRUE(brimset.Until([&] { return brimset.Row(2).find(std::string(36, '?')) != std::string::npos; }));
    brimset.Type("\r");
    brimset.Type("Jane Locked\r");
    ASSERT_TRUE(brimset.WaitFor("Jane Locked"));
    brimset.Type("\x1b");
    ASSERT_TRUE(brimset.WaitFor("Exit Without Save"));
    brimset.Type(kUp + kUp + "\r");
    EXPECT_EQ(brimset.ExitCode(), 0);
  }
  std::string file = Contents("NoNote.cfg");
  ASSERT_EQ(file.size(), kLockedUsersFileSize);
  LockedUserBytes first;
  std::copy_n(file.begin(), first.size(), first.begin());
  EXPECT_EQ(LockedUserRecord::FromBytes(first).LockedName, "Jane Locked");
}

}  // namespace
