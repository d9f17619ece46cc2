#include "cfgutil/database_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "common/config.h"
#include "formats/note_record.h"
#include "support/sim_pc_test_util.h"
#include "support/stepped_keys_test_util.h"

namespace brimset {

using formats::kNoteRecordSize;
using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

using common::Config;

namespace {

const std::string kRule(78, '\xC4');

class DatabaseReaderTest : public SteppedPcDirTest {
 protected:
  DatabaseReaderTest() { Config.DatabaseFile = "NOTES.DAT"; }

  // Three notes: the first with an empty line inside its count, the second without alias, the
  // third with a damaged count and all fifteen lines.
  void WriteThreeNotes() {
    std::string file;
    for (int i = 0; i < 3; ++i) {
      NoteRecord r = NewNoteRecord("Brimlet", "0.60");
      r.AuthorName = "Author " + std::to_string(i);
      r.AliasUsed = i == 1 ? "" : "Alias " + std::to_string(i);
      r.DateWritten = "12-0" + std::to_string(i + 1) + "-26";
      r.TimeWritten = "01:07p";
      if (i == 0) {
        r.NoteLines[0] = "one";
        r.NoteLines[2] = "three";
        // Index 3 lies just past the count of 3, so this text is stored in the file but must not
        // reach the screen.
        r.NoteLines[3] = "beyond the count";
        r.LineCount = 3;
      } else if (i == 1) {
        r.NoteLines[0] = "only";
        r.LineCount = 1;
      } else {
        for (int n = 0; n < 15; ++n) r.NoteLines[n] = "L" + std::to_string(n + 1);
        // 200 exceeds the fifteen line slots, so a reader that looped up to the count itself would
        // run past them.
        r.LineCount = 200;
      }
      NoteBytes b = r.ToBytes();
      file.append(b.begin(), b.end());
    }
    // The name is in lower case while Config holds it in upper case, so the tests also need the
    // file lookup to ignore case.
    WriteFile("notes.dat", file);
  }
  // The record number a screen shows.
  static std::string Number(const plat::Screen& s) { return Text(s, 3, 2, 17); }
};

TEST_F(DatabaseReaderTest, ShowsARecordWithItsFields) {
  WriteThreeNotes();
  pc_.Steps({"\x1b"});
  RunDatabaseReader();
  const plat::Screen& s = pc_.Shots().at(0);
  EXPECT_EQ(Text(s, 1, 3, 17), " DataFile Reader ");
  // AttrAt and CharAt take the column first, while Text takes the row first: this is column 4 of
  // row 1.
  EXPECT_EQ(s.AttrAt(4, 1), 0x1B);
  EXPECT_EQ(Text(s, 25, 3, 23), " (>)Forward (<)Reverse ");
  EXPECT_EQ(s.CharAt(80, 25), kFullBlock);
  EXPECT_EQ(Text(s, 3, 2, 17), " Record Number: 0");
  // The label " Record Number: " fills columns 2 to 17, so column 18 is the digit, which has a
  // colour of its own.
  EXPECT_EQ(s.AttrAt(18, 3), 0x0E);
  EXPECT_EQ(Text(s, 5, 2, 29), " Author of Message : Author 0");
  EXPECT_EQ(Text(s, 6, 2, 28), " Alias Assumed     : Alias 0");
  EXPECT_EQ(Text(s, 5, 52, 24), " Date Written : 12-01-26");
  EXPECT_EQ(Text(s, 6, 52, 22), " Time Written : 01:07p");
  EXPECT_EQ(Text(s, 7, 2, 78), kRule);
  EXPECT_EQ(s.AttrAt(2, 7), 0x01);
  // Numbered lines; the empty line inside the count leaves no gap, the one after it is not shown.
  EXPECT_EQ(Text(s, 8, 2, 11), " [01]-> one");
  EXPECT_EQ(s.AttrAt(3, 8), 0x0C);
  EXPECT_EQ(s.AttrAt(4, 8), 0x0E);
  EXPECT_EQ(s.AttrAt(7, 8), 0x09);
  EXPECT_EQ(Text(s, 9, 2, 13), " [03]-> three");
  // The rule follows the last line printed, not the count: two lines on rows 8 and 9 put it on row
  // 10.
  EXPECT_EQ(Text(s, 10, 2, 78), kRule);
  EXPECT_EQ(Text(s, 11, 2, 78), std::string(78, ' '));
}

TEST_F(DatabaseReaderTest, PagesWithWrapAroundBothWays) {
  WriteThreeNotes();
  const std::string left = std::string("\0", 1) + "K";
  const std::string right = std::string("\0", 1) + "M";
  // A plain "m" pages forward like the extended code ending in "M", taking the reader from record
  // 1 to 2; "x" is ignored and the record stays 0.
  pc_.Steps({">", ">", ">", "<", left, "m", right, "x", "\x1b"});
  RunDatabaseReader();
  const auto& shots = pc_.Shots();
  ASSERT_EQ(shots.size(), 9u);
  const char* expected[] = {"0", "1", "2", "0", "2", "1", "2", "0", "0"};
  for (std::size_t i = 0; i < shots.size(); ++i) {
    EXPECT_EQ(Number(shots[i]), std::string(" Record Number: ") + expected[i]) << "step " << i;
  }
  EXPECT_EQ(Text(shots[1], 6, 2, 37), " Alias Assumed     : No Alias Assumed");
  // A count above fifteen shows the fifteen slots.
  EXPECT_EQ(Text(shots[2], 8, 2, 11), " [01]-> L1 ");
  // Lines start on row 8, so the fifteenth lands on row 8 + 14 = 22 and the closing rule on 23.
  EXPECT_EQ(Text(shots[2], 22, 2, 11), " [15]-> L15");
  EXPECT_EQ(Text(shots[2], 23, 2, 78), kRule);
}

TEST_F(DatabaseReaderTest, EmptyDatabaseSaysSoAndReturnsOnAKey) {
  WriteFile("NOTES.DAT", "");
  pc_.screen().Write("menu");
  // The reader restores the screen from this stash when it returns, so the menu has to be written
  // and saved before the call.
  SaveScreenStash();
  pc_.Steps({"q"});
  RunDatabaseReader();
  ASSERT_EQ(pc_.Shots().size(), 1u);
  EXPECT_EQ(Text(pc_.Shots()[0], 3, 2, 38), " The note database holds no notes yet.");
  EXPECT_EQ(Text(pc_.screen(), 1, 1, 4), "menu") << "the screen is as the menu left it";
  EXPECT_EQ(ReadFile("NOTES.DAT"), "");
}

// Del, then Y, takes the note shown out of the database, every other record kept byte for byte,
// and publishes the bulletins from what is left; another answer keeps it, and "S" without the 0
// of an extended key still only shows the note again.
TEST_F(DatabaseReaderTest, DelRemovesTheNoteShownOnceConfirmed) {
  WriteThreeNotes();
  Config.BulletinFile = "NEWS";
  Config.BulletinMode = 1;
  const std::string before = ReadFile("notes.dat");
  const std::string del = std::string("\0", 1) + "S";
  pc_.Steps({">", "S", del, "n", del, "y", "\x1b"});
  RunDatabaseReader();
  const auto& shots = pc_.Shots();
  ASSERT_EQ(shots.size(), 7u);
  EXPECT_EQ(Number(shots[1]), " Record Number: 1");
  EXPECT_EQ(Number(shots[2]), " Record Number: 1");
  // The question stands over the note; nothing is removed before it is answered.
  EXPECT_EQ(Text(shots[3], 12, 7, 13), "\xDDRemove Note\xDE");
  EXPECT_EQ(Text(shots[3], 13, 6, 27), " Remove note 1 by Author 1?");
  EXPECT_EQ(Text(shots[3], 15, 6, 19), " Remove it? (y/N): ");
  EXPECT_EQ(Text(shots[4], 5, 2, 29), " Author of Message : Author 1");
  // Removed: the note after it takes its number.
  EXPECT_EQ(Number(shots[6]), " Record Number: 1");
  EXPECT_EQ(Text(shots[6], 5, 2, 29), " Author of Message : Author 2");
  EXPECT_EQ(ReadFile("notes.dat"),
            before.substr(0, kNoteRecordSize) + before.substr(2 * kNoteRecordSize));
  for (const char* name : {"NEWS.asc", "NEWS.ans"}) {
    EXPECT_NE(ReadFile(name).find("L15\r\n"), std::string::npos) << name;
    EXPECT_EQ(ReadFile(name).find("only"), std::string::npos) << name;
  }

  // The last notes removed: the one before takes the screen, then none is left, nor bulletins.
  pc_.Steps({">", del, "y", del, "Y", "x"});
  RunDatabaseReader();
  ASSERT_EQ(shots.size(), 13u);
  EXPECT_EQ(Number(shots[10]), " Record Number: 0");
  EXPECT_EQ(Text(shots[12], 3, 2, 38), " The note database holds no notes yet.");
  EXPECT_EQ(ReadFile("notes.dat"), "");
  EXPECT_FALSE(std::filesystem::exists(Path("NEWS.asc")));
  EXPECT_FALSE(std::filesystem::exists(Path("NEWS.ans")));
}

class ReaderRemovalLockTest : public SimPcDirTest {};

// A database another program holds past the lock's patience: the reader says so and carries on,
// nothing removed, where the run-time error would have ended BrimSet.
TEST_F(ReaderRemovalLockTest, ARemovalThatCannotHaveTheLockRemovesNothing) {
  Config.DatabaseFile = "NOTES.DAT";
  Config.BulletinFile = "NEWS";
  NoteRecord r = NewNoteRecord("Brimlet", "0.60");
  r.AuthorName = "Held";
  NoteBytes b = r.ToBytes();
  const std::string before(b.begin(), b.end());
  WriteFile("NOTES.DAT", before);
  // A reader's lock (a backup, say): the reader's own reads go on beside it, a removal cannot.
  // An open file's own lock, which the reader's opening and closing of the file leaves alone.
  const int held = open(Path("NOTES.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock whole {};
  whole.l_type = F_RDLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_OFD_SETLK, &whole), 0);
  pc_.SetInstantLockWaits(true);
  keys().Type(std::string("\0S", 2) + "y" + "x" + "\x1b");
  EXPECT_NO_THROW(RunDatabaseReader());
  EXPECT_FALSE(keys().KeyPressed());
  close(held);
  EXPECT_EQ(ReadFile("NOTES.DAT"), before);
  EXPECT_FALSE(std::filesystem::exists(Path("NEWS.asc")));
}

}  // namespace

}  // namespace brimset
