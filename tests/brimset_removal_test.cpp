// A note removed with build/brimset --remove-note while a door saves one: the saves of the
// door and the removal follow one another under the database's lock, whichever comes first, and
// leave the database and both bulletins agreeing, in either bulletin mode.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "formats/note_record.h"
#include "support/door_prompts.h"
#include "support/door_session.h"
#include "support/numbered_note.h"
#include "support/process_runner.h"

using formats::ConfigRecord;
using formats::kNoteRecordSize;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

// A stored note, with bytes after its texts' lengths that no reader looks at: a removal must
// leave them as they are.
std::string StoredNote(int n) {
  NoteBytes bytes = NumberedNote(n).ToBytes();
  bytes[81 + 1 + 20] = static_cast<uint8_t>('0' + n);  // inside AuthorName, past its length
  return std::string(bytes.begin(), bytes.end());
}

// Where each note line stands in a bulletin: every one expected once and in order, the
// removed one nowhere.
void ExpectNotesInOrder(const std::string& bulletin, const std::vector<int>& shown,
                        const std::vector<int>& absent, const char* name) {
  std::size_t from = 0;
  for (int n : shown) {
    std::size_t at = bulletin.find(NoteLine(n) + "\r\n", from);
    ASSERT_NE(at, std::string::npos) << name << ": " << NoteLine(n);
    EXPECT_EQ(bulletin.find(NoteLine(n) + "\r\n", at + 1), std::string::npos) << name;
    from = at;
  }
  for (int n : absent) EXPECT_EQ(bulletin.find(NoteLine(n)), std::string::npos) << name << n;
}

class NoteRemovalE2e : public ::testing::TestWithParam<int> {};

TEST_P(NoteRemovalE2e, ARemovalAndADoorsSaveMeetUnderTheLock) {
  const int mode = GetParam();
  DoorHome home;
  home.EditConfig([&](ConfigRecord& c) { c.BulletinMode = static_cast<uint8_t>(mode); });
  const std::string db = StoredNote(0) + StoredNote(1) + StoredNote(2);
  {
    std::ofstream out(home.dir + "/BRIMLET.DAT", std::ios::binary);
    out << db;
  }

  int toDoor[2], fromDoor[2];
  ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
  DoorProcess door;
  DoorStart start;
  start.link = "stdio";
  start.fds = {{0, toDoor[0]}, {1, fromDoor[1]}};
  start.extraArgs = {"--no-pauses"};
  ASSERT_TRUE(door.Start(home, start));
  close(toDoor[0]);
  close(fromDoor[1]);
  CallerChannel caller(fromDoor[0], toDoor[1]);
  auto step = [&](const std::string& text, const std::string& keys) {
    ASSERT_TRUE(caller.WaitFor(text)) << text << "\n" << caller.Plain() << door.Err();
    caller.Send(keys);
  };
  step(kTitlePrompt, "\r");
  step(kMenuPrompt, "e");
  step(kFirstLinePrompt, NoteLine(3) + "\r\r");
  ASSERT_TRUE(caller.WaitFor(kSavePrompt));
  // Now the test holds the database's lock, as a node in the middle of its save would: the
  // door's save and the removal both wait for it.
  const int held = open((home.dir + "/BRIMLET.DAT").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_SETLK, &whole), 0);
  caller.Send("y");
  step(kAliasPrompt, "n");
  ASSERT_TRUE(caller.WaitFor("Saving Message..."));

  ProcessResult removal;
  std::thread brimset([&] {
    ProcessOptions options;
    options.workDir = home.dir;  // where the door writes its bulletins
    options.args = {"--remove-note=1"};
    options.env = {"QUVEL=" + home.dir, "RA="};
    removal = RunProcess(BuiltProgram("brimset"), options);
  });
  // Let the removal reach the lock too before it is let go; either may then take it first.
  usleep(300 * 1000);
  close(held);
  brimset.join();
  EXPECT_EQ(removal.exitCode, 0) << removal.err;
  EXPECT_EQ(removal.out + removal.err, "");
  step(kMenuPrompt, "q");
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  close(fromDoor[0]);
  close(toDoor[1]);

  // Notes 0 and 2 byte for byte, then the door's, whichever order the two took.
  const std::string after = home.Read("BRIMLET.DAT");
  ASSERT_EQ(after.size(), 3 * kNoteRecordSize);
  EXPECT_EQ(after.substr(0, 2 * kNoteRecordSize), StoredNote(0) + StoredNote(2));
  NoteBytes last;
  std::copy_n(after.begin() + 2 * kNoteRecordSize, kNoteRecordSize, last.begin());
  EXPECT_EQ(NoteRecord::FromBytes(last).NoteLines[0], NoteLine(3));

  for (const char* name : {"NEWS.asc", "NEWS.ans"}) {
    const std::string bulletin = home.Read(name);
    if (mode == 1) ExpectNotesInOrder(bulletin, {3}, {0, 1, 2}, name);
    else ExpectNotesInOrder(bulletin, {0, 2, 3}, {1}, name);
  }
  EXPECT_EQ(home.Read("NEWS.asc").find('\x1b'), std::string::npos);

  // The door's note taken out again, with nobody else about: the bulletins go back to note 2.
  ProcessOptions options;
  options.workDir = home.dir;
  options.args = {"--remove-note=2"};
  options.env = {"QUVEL=" + home.dir, "RA="};
  ASSERT_EQ(RunProcess(BuiltProgram("brimset"), options).exitCode, 0);
  EXPECT_EQ(home.Read("BRIMLET.DAT"), StoredNote(0) + StoredNote(2));
  for (const char* name : {"NEWS.asc", "NEWS.ans"}) {
    if (mode == 1) ExpectNotesInOrder(home.Read(name), {2}, {0, 1, 3}, name);
    else ExpectNotesInOrder(home.Read(name), {0, 2}, {1, 3}, name);
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, NoteRemovalE2e, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return param.param == 1 ? std::string("Single") : std::string("Multi");
                         });

TEST(NoteRemovalCommand, ANoteThatIsNotThereIsRefused) {
  DoorHome home;
  {
    std::ofstream out(home.dir + "/BRIMLET.DAT", std::ios::binary);
    out << StoredNote(0);
  }
  ProcessOptions options;
  options.workDir = home.dir;
  options.args = {"--remove-note=1"};
  options.env = {"QUVEL=" + home.dir, "RA="};
  ProcessResult r = RunProcess(BuiltProgram("brimset"), options);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "brimset: --remove-note=1: the database holds no note 1\n");
  EXPECT_EQ(home.Read("BRIMLET.DAT"), StoredNote(0));
  EXPECT_EQ(home.Read("NEWS.ans"), "");
}

}  // namespace
