/*
 * Checks the note database through its real file in a temporary home directory. The tests append
 * notes and then compare the file's size, its raw bytes and the record read back. One makes a
 * write fail in a child process, and another lets eight nodes append at the same time and accounts
 * for each note afterwards.
 */
#include "door/note_database.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/program_units.h"
#include "door/door_state.h"
#include "support/door_test_util.h"

namespace door {

using formats::NoteBytes;
using formats::NoteRecord;

using common::Config;
using common::StartUnits;

namespace {

using door_test::DoorRun;

class NoteDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUnits();
    ResetDoorState();
    // Set after the resets above, which would otherwise undo it. The slash is needed because the
    // path is formed by plain concatenation.
    DoorState.HomeDir = run_.home() + "/";
    Config.DatabaseFile = "NOTES.DAT";
  }
  std::string Path() const { return run_.Home("NOTES.DAT"); }
  // Gives -1 when the size cannot be read, so a missing file is not mistaken for an empty one.
  int64_t Size() const {
    std::error_code ec;
    auto size = std::filesystem::file_size(Path(), ec);
    return ec ? -1 : static_cast<int64_t>(size);
  }
  // Each line repeats the author, so a record mixed from two notes would show. lines must not
  // exceed the record's line slots, as the loop does not check it.
  static NoteRecord Note(const std::string& author, int lines) {
    NoteRecord note;
    note.AuthorName = author;
    for (int i = 0; i < lines; ++i) note.NoteLines[i] = author + " line " + std::to_string(i + 1);
    note.LineCount = static_cast<uint16_t>(lines);
    note.Verb = "says";
    note.DateWritten = "03-04-94";
    note.TimeWritten = "09:30a";
    return note;
  }
  DoorRun run_;
};

TEST_F(NoteDatabaseTest, AppendsWholeRecordsAndReadsTheLast) {
  EXPECT_FALSE(ReadCurrentNote());
  EXPECT_TRUE(NoteDatabaseSizeValid());
  AppendNote(Note("First", 3));
  EXPECT_EQ(Size(), 4109);
  std::string bytes = FileBytes(Path());
  // Note() leaves the banner alone, so these bytes show what the append itself stores.
  EXPECT_EQ(bytes.substr(0, 80),
            "Brimlet v0.60 \xED User Notes Database File - Delete This To Erase Stored Messages ");
  EXPECT_EQ(bytes[80], '\x1A');
  for (int i = 2; i <= 10; ++i) AppendNote(Note("Note" + std::to_string(i), 15));
  EXPECT_EQ(Size(), 41090);
  std::optional<NoteRecord> last = ReadCurrentNote();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->AuthorName, "Note10");
  EXPECT_EQ(last->LineCount, 15);
  EXPECT_EQ(last->NoteLines[14], "Note10 line 15");
}

TEST_F(NoteDatabaseTest, SizeRuleAndEmptyFile) {
  door_test::WriteFile(Path(), "");
  EXPECT_TRUE(NoteDatabaseSizeValid());
  EXPECT_FALSE(ReadCurrentNote());
  door_test::WriteFile(Path(), std::string(4110, '\0'));
  EXPECT_FALSE(NoteDatabaseSizeValid());
}

// A write that fails part-way leaves the file as it was, and the error is reported.
TEST_F(NoteDatabaseTest, AFailedAppendIsCutBack) {
  AppendNote(Note("Kept", 1));
  // The size limit holds for a whole process and its hard limit is lowered too, so it is set in a
  // child that can be thrown away.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Ignored, the signal no longer kills the child, and the write reports an error instead.
    signal(SIGXFSZ, SIG_IGN);
    // The limit is 5109 bytes. The second record would end at 8218, so 1000 bytes of it fit and
    // the rest cannot be written.
    rlimit limit{4109 + 1000, 4109 + 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      AppendNote(Note("Torn", 15));
    } catch (const plat::RunError& e) {
      // The exit code carries the result to the parent: 0 for the expected error, 2 for another
      // one, 1 when the append succeeded. _exit also skips the fixture's clean-up, which belongs
      // to the parent.
      _exit(e.code() == 101 ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Size(), 4109);
  EXPECT_EQ(ReadCurrentNote()->AuthorName, "Kept");
}

TEST_F(NoteDatabaseTest, EightNodesAppendingAtOnceLoseNothing) {
  constexpr int kNodes = 8, kNotes = 50;
  EXPECT_TRUE(door_test::RunNodes(kNodes, [&](int node) {
    for (int i = 0; i < kNotes; ++i) AppendNote(Note("Node" + std::to_string(node), 1 + i % 15));
  }));
  // 400 records, 1643600 bytes; a lost or overwritten note would make the file shorter.
  ASSERT_EQ(Size(), 4109LL * kNodes * kNotes);
  std::string bytes = FileBytes(Path());
  std::vector<int> perNode(kNodes);
  for (int r = 0; r < kNodes * kNotes; ++r) {
    NoteBytes raw;
    std::copy_n(bytes.begin() + r * 4109LL, 4109, raw.begin());
    NoteRecord note = NoteRecord::FromBytes(raw);
    ASSERT_EQ(note.RecordBannerStop, 0x1A) << r;
    // The node number is the last digit of the name, which works for up to ten nodes.
    int node = note.AuthorName.back() - '0';
    ASSERT_TRUE(node >= 0 && node < kNodes) << note.AuthorName;
    // Repeats the formula used when appending, so the notes of a node must appear in the order it
    // wrote them. Its 17th note, for example, has 1 + 16 % 15 = 2 lines.
    int expectedLines = 1 + perNode[node]++ % 15;
    EXPECT_EQ(note.LineCount, expectedLines);
    EXPECT_EQ(note.NoteLines[expectedLines - 1],
              note.AuthorName + " line " + std::to_string(expectedLines));
  }
  for (int count : perNode) EXPECT_EQ(count, kNotes);
}

}  // namespace

}  // namespace door
