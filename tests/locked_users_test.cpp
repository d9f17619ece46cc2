// Barring a caller from writing notes, end to end: the sysop adds the name in the real BrimSet
// on a terminal; the door, started for that caller, then offers no way to enter a note.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/locked_user_record.h"
#include "sim/sim_platform.h"
#include "support/file_text.h"
#include "support/process_runner.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"

using formats::kLockedUsersFileSize;
using formats::LockedUserBytes;
using formats::LockedUserRecord;

namespace {

const std::string kDown = "\x1b[B";
const std::string kUp = "\x1b[A";

class LockedUsersE2eTest : public ::testing::Test {
 protected:
  std::string Contents(const std::string& name) const { return FileBytes(dir_ + "/" + name); }

  // Starts the door in local mode for the caller and reports whether its menu offers E.
  bool DoorOffersEntry(const std::string& first, const std::string& last) {
    std::filesystem::create_directory(dir_ + "/drop");
    std::ofstream(dir_ + "/drop/DORINFO1.DEF", std::ios::binary)
        << "TEST BBS\r\nSYSOP\r\nNAME\r\nCOM0\r\n0 BAUD,N,8,1\r\n0\r\n"
        << first << "\r\n"
        << last << "\r\nSPRINGFIELD\r\n1\r\n100\r\n45\r\n";
    ScreenSession door(ScreenSession::kPty, BuiltProgram("brimlet"), dir_, {"/D:" + dir_ + "/drop"},
                       {"QUVEL=" + dir_});
    EXPECT_TRUE(door.WaitFor("To Continue")) << door.Output();
    door.Send("\r");
    EXPECT_TRUE(door.WaitFor("Make A Selection")) << door.Output();
    bool offered = door.Shows("Enter A New Message");
    door.Send("q");
    EXPECT_EQ(door.WaitExit(), 0);
    return offered;
  }

  TempDir tmp_{"locked_users_e2e."};
  std::string dir_ = tmp_.Path();
};

TEST_F(LockedUsersE2eTest, ACallerBarredInBrimSetCannotEnterANote) {
  {
    ScreenSession brimset(ScreenSession::kPty, BuiltProgram("brimset"), dir_);
    ASSERT_TRUE(brimset.WaitFor("Locked Users")) << brimset.Output();
    brimset.Send(kDown + kDown + kDown + kDown + "\r");
    ASSERT_TRUE(brimset.Until(
        [&] { return brimset.AsciiRow(2).find(std::string(36, '?')) != std::string::npos; }));
    brimset.Send("\r");
    brimset.Send("Jane Locked\r");
    ASSERT_TRUE(brimset.WaitFor("Jane Locked"));
    brimset.Send("\x1b");
    ASSERT_TRUE(brimset.WaitFor("Exit Without Save"));
    brimset.Send(kUp + kUp + "\r");
    EXPECT_EQ(brimset.WaitExit(), 0);
  }
  std::string file = Contents("NoNote.cfg");
  ASSERT_EQ(file.size(), kLockedUsersFileSize);
  LockedUserBytes first;
  std::copy_n(file.begin(), first.size(), first.begin());
  EXPECT_EQ(LockedUserRecord::FromBytes(first).LockedName, "Jane Locked");

  // The door compares names without regard to letter case.
  EXPECT_FALSE(DoorOffersEntry("JANE", "LOCKED"));
  EXPECT_TRUE(DoorOffersEntry("JOHN", "FREE"));
}

}  // namespace
