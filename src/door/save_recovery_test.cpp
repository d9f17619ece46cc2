// A save cut short (the door killed, the power gone) at each of its stages, as the files and
// the save's journal are left then: the next run finishes or undoes it, so that the database
// and both bulletins agree and no file of the save is left, and it rewrites nothing when no
// save was cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/bulletin_publisher.h"
#include "common/locked_note_database.h"
#include "common/save_journal.h"
#include "door/note_database.h"
#include "door/note_save.h"
#include "support/note_editor_fixture.h"

namespace door {

using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

using common::BulletinRepublication;
using common::Config;
using common::kBulletinMulti;
using common::kBulletinSingle;
using common::LockedNoteDatabase;
using common::PublishBulletins;
using common::SaveJournal;
using common::StoredNoteBytes;

namespace {

namespace fs = std::filesystem;

class SaveRecoveryTest : public NoteScenario {
 protected:
  void Save(const std::string& line) {
    NoteLines note{line};
    SaveNote(note, "", Expressions{"murmurs", "happily", false});
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }
  void Append(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::app) << bytes;
  }
};

// How far the save got before it was cut short.
enum class Reached { kJournal, kTornRecord, kRecord, kAnsi, kBoth };

TEST_F(SaveRecoveryTest, TheNextRunFinishesOrUndoesASaveCutShort) {
  const struct {
    int mode;
    Reached reached;
  } cases[] = {
      {kBulletinSingle, Reached::kJournal},   {kBulletinSingle, Reached::kTornRecord},
      {kBulletinSingle, Reached::kRecord},    {kBulletinSingle, Reached::kAnsi},
      {kBulletinSingle, Reached::kBoth},      {kBulletinMulti, Reached::kJournal},
      {kBulletinMulti, Reached::kTornRecord}, {kBulletinMulti, Reached::kRecord},
      {kBulletinMulti, Reached::kAnsi},       {kBulletinMulti, Reached::kBoth},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(static_cast<int>(c.reached)));
    for (const char* file : {"NEWS.ans", "NEWS.asc", "BRIMLET.DAT"}) fs::remove(Path(file));
    Config.BulletinMode = static_cast<uint8_t>(c.mode);
    Save("the note before");
    const std::string db = ReadFile("BRIMLET.DAT"), ansi = ReadFile("NEWS.ans"),
                      plain = ReadFile("NEWS.asc");
    const std::set<std::string> names = Names();

    NoteRecord note = NewNoteRecord("Brimlet", "0.60");
    note.AuthorName = "Killed Caller";
    note.NoteLines[0] = "the note cut short";
    note.LineCount = 1;
    const bool multi = c.mode == kBulletinMulti;
    const std::string entryAnsi = "<ansi entry>", entryPlain = "<plain entry>";
    {
      LockedNoteDatabase database(NoteDatabasePath());
      SaveJournal journal(
          database, note,
          {{Path("NEWS.ans"), multi ? static_cast<int64_t>(ansi.size()) : -1, entryAnsi},
           {Path("NEWS.asc"), multi ? static_cast<int64_t>(plain.size()) : -1, entryPlain}});
      database.Keep();
    }
    const NoteBytes record = StoredNoteBytes(note);
    const std::string recordBytes(record.begin(), record.end());
    if (c.reached == Reached::kTornRecord) Append("BRIMLET.DAT", recordBytes.substr(0, 1000));
    if (c.reached >= Reached::kRecord) Append("BRIMLET.DAT", recordBytes);
    // A killed replacement leaves its new file beside the bulletin; a sysop's copy is no leftover.
    WriteFile("NEWS.ans.brimlet-Xk3p9q", entryAnsi);
    WriteFile("NEWS.ans.backup", "the sysop's");
    if (c.reached >= Reached::kAnsi) {
      if (multi) Append("NEWS.ans", entryAnsi);
      else WriteFile("NEWS.ans", entryAnsi);
    }
    if (c.reached == Reached::kBoth) {
      if (multi) Append("NEWS.asc", entryPlain);
      else WriteFile("NEWS.asc", entryPlain);
    }

    FinishUnfinishedNoteSave();

    const bool stored = c.reached >= Reached::kRecord;
    EXPECT_EQ(ReadFile("BRIMLET.DAT"), stored ? db + recordBytes : db);
    EXPECT_EQ(ReadFile("NEWS.ans"), stored ? (multi ? ansi : "") + entryAnsi : ansi);
    EXPECT_EQ(ReadFile("NEWS.asc"), stored ? (multi ? plain : "") + entryPlain : plain);
    std::set<std::string> left = names;
    left.insert("NEWS.ans.backup");
    EXPECT_EQ(Names(), left) << "the journal and the new file go, the sysop's copy stays";
    fs::remove(Path("NEWS.ans.backup"));
  }
}

// With no save cut short, no run touches the bulletins: the sysop's own edits stay.
TEST_F(SaveRecoveryTest, BulletinsTheSysopEditedStayWhenNoSaveWasCutShort) {
  Save("a note");
  WriteFile("NEWS.ans", "edited by hand");
  WriteFile("NEWS.asc", "edited by hand too");
  FinishUnfinishedNoteSave();
  { LockedNoteDatabase database(NoteDatabasePath()); }
  EXPECT_EQ(ReadFile("NEWS.ans"), "edited by hand");
  EXPECT_EQ(ReadFile("NEWS.asc"), "edited by hand too");
}

// A note removal cut short before, while or after it replaced the database: the door's next
// run publishes both bulletins again from the database as it stands, whichever it is, and
// removes what the killed replacements left.
TEST_F(SaveRecoveryTest, TheDoorFinishesARemovalCutShort) {
  Config.ScreenClears = 0;
  enum class Removal { kJournal, kDatabase, kAnsi };
  for (const int mode : {kBulletinSingle, kBulletinMulti})
    for (const Removal reached : {Removal::kJournal, Removal::kDatabase, Removal::kAnsi}) {
      SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(static_cast<int>(reached)));
      for (const char* file : {"NEWS.ans", "NEWS.asc", "BRIMLET.DAT"}) fs::remove(Path(file));
      Config.BulletinMode = static_cast<uint8_t>(mode);
      Save("first");
      Save("second");
      const std::string twoDb = ReadFile("BRIMLET.DAT"), twoAnsi = ReadFile("NEWS.ans"),
                        twoPlain = ReadFile("NEWS.asc");
      Save("third, taken out");
      const std::string threeDb = ReadFile("BRIMLET.DAT"), threeAnsi = ReadFile("NEWS.ans"),
                        threePlain = ReadFile("NEWS.asc");
      const std::set<std::string> names = Names();
      {
        LockedNoteDatabase database(NoteDatabasePath());
        SaveJournal journal(database, BulletinRepublication("NEWS", mode));
        database.Keep();
      }
      const bool replaced = reached >= Removal::kDatabase;
      if (replaced) {
        WriteFile("BRIMLET.DAT", twoDb);
        WriteFile("BRIMLET.DAT.brimlet-Ab12cd", threeDb);  // the old contents, kept for an undo
      }
      if (reached == Removal::kAnsi) WriteFile("NEWS.ans", twoAnsi);
      WriteFile("NEWS.asc.brimlet-Xk3p9q", "half a bulletin");
      WriteFile("NEWS.ans.backup", "the sysop's");

      FinishUnfinishedNoteSave();

      EXPECT_EQ(ReadFile("BRIMLET.DAT"), replaced ? twoDb : threeDb);
      EXPECT_EQ(ReadFile("NEWS.asc"), replaced ? twoPlain : threePlain);
      EXPECT_EQ(door_test::WithoutAnsi(ReadFile("NEWS.ans")),
                door_test::WithoutAnsi(replaced ? twoAnsi : threeAnsi));
      std::set<std::string> left = names;
      left.insert("NEWS.ans.backup");
      EXPECT_EQ(Names(), left) << "the journal and the leftovers go, the sysop's copy stays";
      fs::remove(Path("NEWS.ans.backup"));
    }
}

// A journal torn while it was written stands for a save that changed nothing yet.
TEST_F(SaveRecoveryTest, ATornJournalIsDroppedAndChangesNothing) {
  Save("a note");
  const std::string db = ReadFile("BRIMLET.DAT"), ansi = ReadFile("NEWS.ans");
  NoteRecord note = NewNoteRecord("Brimlet", "0.60");
  {
    LockedNoteDatabase database(NoteDatabasePath());
    SaveJournal journal(database, note, {{Path("NEWS.ans"), -1, "new"}});
    database.Keep();
  }
  fs::resize_file(Path("BRIMLET.DAT-journal"), fs::file_size(Path("BRIMLET.DAT-journal")) - 3);
  FinishUnfinishedNoteSave();
  EXPECT_FALSE(fs::exists(Path("BRIMLET.DAT-journal")));
  EXPECT_EQ(ReadFile("BRIMLET.DAT"), db);
  EXPECT_EQ(ReadFile("NEWS.ans"), ansi);
}

}  // namespace

namespace {

// The bulletins published from the database say what the door's own saves wrote: the plain file
// byte for byte, the ANSI file but for the random light segments of its rules.
TEST_F(SaveRecoveryTest, PublishedBulletinsSayWhatTheSavesWrote) {
  Config.ScreenClears = 0;
  for (const int mode : {kBulletinSingle, kBulletinMulti}) {
    SCOPED_TRACE(mode);
    for (const char* file : {"NEWS.ans", "NEWS.asc", "BRIMLET.DAT"}) fs::remove(Path(file));
    Config.BulletinMode = static_cast<uint8_t>(mode);
    Save("|12red first");
    Save("");  // an emptied first line
    Save("third");
    const std::string ansi = ReadFile("NEWS.ans"), plain = ReadFile("NEWS.asc");
    {
      LockedNoteDatabase database(NoteDatabasePath());
      PublishBulletins(database, "NEWS", mode);
      database.Keep();
    }
    EXPECT_EQ(ReadFile("NEWS.asc"), plain);
    EXPECT_EQ(door_test::WithoutAnsi(ReadFile("NEWS.ans")), door_test::WithoutAnsi(ansi));
    EXPECT_FALSE(fs::exists(Path("BRIMLET.DAT-journal")));
  }
  // With no note left, a MULTI save starts both files afresh.
  fs::resize_file(Path("BRIMLET.DAT"), 0);
  {
    LockedNoteDatabase database(NoteDatabasePath());
    PublishBulletins(database, "NEWS", kBulletinMulti);
    database.Keep();
  }
  EXPECT_FALSE(fs::exists(Path("NEWS.ans")));
  EXPECT_FALSE(fs::exists(Path("NEWS.asc")));
}

}  // namespace

}  // namespace door
