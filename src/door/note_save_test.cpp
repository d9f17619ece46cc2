#include "door/note_save.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include "door/bulletin_files.h"
#include "door/carrier_check.h"
#include "door/note_database.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "support/note_editor_fixture.h"

namespace door {

using formats::NoteRecord;

using common::Config;
using common::kBulletinMulti;
using common::kBulletinSingle;

namespace {

const std::string kTestData = std::filesystem::path(__FILE__).parent_path() / "testdata";

// The bytes with control characters spelled out, for readable failures.
std::string Visible(const std::string& bytes) {
  std::string out;
  // unsigned char keeps the shift and the index from going negative for bytes above 127, which are
  // copied as they are. The byte 0x1B gives the digits 1 and 11, so it is shown as \x1B.
  for (unsigned char c : bytes) {
    if (c == '\n') out += "\\n\n";
    else if (c < 32 || c == 127)
      out += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
    else out += static_cast<char>(c);
  }
  return out;
}

// Counts matches that do not overlap, since the search resumes after each one: "aa" is found twice
// in "aaaa". The part must not be empty, or the position would not advance.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

class NoteSaveTest : public NoteScenario {
 protected:
  // Saves a note with the caller's answers to the sysop questions, from a fixed state of the
  // random rule shades.
  void Save(const NoteLines& lines, const std::string& alias, const Expressions& expressions,
            const std::string& keys = "") {
    // SaveNote reads the answers while it runs, so they are typed beforehand. For a sysop "N3\r"
    // means No to the first question and a pause of 3.
    link_->Type(keys);
    pc_.Randomize(1994);
    // SaveNote may censor the lines in place; the copy keeps the test's own lines as typed.
    NoteLines note = lines;
    SaveNote(note, alias, expressions);
  }

  void ExpectFixture(const std::string& file, const std::string& fixture) {
    std::ifstream in(kTestData + "/" + fixture, std::ios::binary);
    ASSERT_TRUE(in) << fixture;
    const std::string expected = FileBytes(kTestData + "/" + fixture);
    const std::string actual = ReadFile(file);
    EXPECT_EQ(actual, expected) << file << " is\n" << Visible(actual);
  }

  // UserDefined is false: the caller made no choice, so whether the pair is used depends on the
  // random expressions option.
  const Expressions happily_{"murmurs", "happily", false};
  const Expressions drunkenly_{"slurs", "drunkenly", true};
};

// The older note is saved first so that a bulletin which kept it would differ from the fixture.
TEST_F(NoteSaveTest, SingleModeHoldsTheNewestNoteByteForByte) {
  Config.BulletinMode = kBulletinSingle;
  Config.HeaderText = "All callers welcome - keep it short, keep it kind, enjoy it!!!";
  ASSERT_EQ(Config.HeaderText.size(), 62u);
  MakeSysop();
  Save({"an older note"}, "", happily_, "Y0\r");
  // Not abortable, a pause of 3, pipe codes and a Ctrl-K x in the lines.
  Save({"|12Hello|07 world", "Ctrl-K x: a\x0bxb", "third line"}, "Ghost", drunkenly_, "N3\r");
  ExpectFixture("NEWS.ans", "bulletin_single.ans");
  ExpectFixture("NEWS.asc", "bulletin_single.asc");
}

TEST_F(NoteSaveTest, MultiModeAppendsWholeNotesByteForByte) {
  Config.BulletinMode = kBulletinMulti;
  Config.ScreenClears = 0;
  Config.PipeCodes = 0;
  WriteFile("Censor.Cfg", "darn\r\n");
  Save({"first note |12red"}, "", happily_);
  Save({"Darn it", "|01two|15"}, "Ghost", happily_);
  ExpectFixture("NEWS.ans", "bulletin_multi.ans");
  ExpectFixture("NEWS.asc", "bulletin_multi.asc");
}

TEST_F(NoteSaveTest, ScreenClearsStartEveryNoteOnlyWhenAskedFor) {
  for (int clears : {0, 1}) {
    // Removed so that each round starts with new files: three saves then give 3 clears with the
    // option on and 1 with it off.
    std::filesystem::remove(Path("NEWS.ans"));
    std::filesystem::remove(Path("NEWS.asc"));
    Config.BulletinMode = kBulletinMulti;
    Config.ScreenClears = static_cast<uint8_t>(clears);
    for (int n = 0; n < 3; ++n) Save({"note"}, "", happily_);
    // New files always start with a clear.
    EXPECT_EQ(Count(ReadFile("NEWS.ans"), "\x1b[2J"), clears ? 3 : 1);
    EXPECT_EQ(Count(ReadFile("NEWS.asc"), "\f\r\n"), clears ? 3 : 1);
    EXPECT_EQ(ReadFile("NEWS.ans").rfind("\x1b[2J", 0), 0u);
  }
}

TEST_F(NoteSaveTest, WithoutTheEnterPromptTheBulletinsEndAfterTheBottomRule) {
  Config.UseEnterPrompt = 0;
  Save({"note"}, "", happily_);
  const std::string ansi = ReadFile("NEWS.ans"), plain = ReadFile("NEWS.asc");
  EXPECT_EQ(ansi.find("Press"), std::string::npos);
  EXPECT_EQ(plain.find("Press"), std::string::npos);
  EXPECT_EQ(ansi.substr(ansi.size() - 5), "\xC4\xC4\xC4\r\n") << Visible(ansi);
  EXPECT_EQ(plain.substr(plain.size() - 14), "03-04-94\xFE\xC4\xC4\xC4\r\n") << Visible(plain);
  EXPECT_TRUE(ReadCurrentNote().has_value());
  EXPECT_EQ(LogEvents().size(), 2u);
}

// Escape bytes from a caller's name or typed lines never reach the plain file, where `cat` would
// let them set the sysop's window title or clipboard; the ANSI file keeps them with its colours.
TEST_F(NoteSaveTest, ThePlainBulletinHoldsNoEscapeOrPipeCode) {
  // In the plain file only the Escape byte goes; the rest of the sequence, with its closing \x07,
  // stays as text.
  DoorState.FullName = "Ann\x1b]0;owned\x07";
  // In the plain text |12 and |15 vanish, leaving the second 15 as typed digits; |00 is kept
  // whole, and Ctrl-K goes together with the X after it.
  Save({"|12red |1515 and |00 stays", "\x0bXgone", "\x1b]52;c;aGk=\x07x"}, "", happily_);
  const std::string plain = ReadFile("NEWS.asc");
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  EXPECT_NE(plain.find(" red 15 and |00 stays\r\n gone\r\n ]52;c;aGk=\x07x\r\n"), std::string::npos)
      << Visible(plain);
  EXPECT_NE(plain.find(" Ann]0;owned\x07 happily murmurs: "), std::string::npos) << Visible(plain);
  const std::string ansi = ReadFile("NEWS.ans");
  EXPECT_NE(ansi.find("\x1b[1;31mred"), std::string::npos);
  EXPECT_NE(ansi.find(" \x1b]52;c;aGk=\x07x\r\n"), std::string::npos) << Visible(ansi);
}

TEST_F(NoteSaveTest, SysopsAreAskedAndNeverCensored) {
  WriteFile("Censor.Cfg", "darn\r\n");
  const struct {
    bool sysop, censoring;
    std::string keys, line;
  } cases[] = {
      {false, true, "", "**** it"},
      {false, false, "", "darn it"},
      {true, true, "Y0\r", "darn it"},
  };
  for (const auto& c : cases) {
    // 100 has to lie below SysopSecurity for the rows without a sysop to mean anything.
    DoorState.SecurityLevel = c.sysop ? Config.SysopSecurity : 100;
    Config.NoteCensoring = c.censoring;
    link_->ClearSent();
    Save({"darn it"}, "", happily_, c.keys);
    const std::string shown = Shown();
    EXPECT_EQ(shown.find("Can this bulletin be aborted? (y/N): ") != std::string::npos, c.sysop);
    EXPECT_EQ(shown.find("Enter a reading pause for this bulletin: ") != std::string::npos,
              c.sysop);
    EXPECT_EQ(ReadCurrentNote()->NoteLines[0], c.line);
    EXPECT_NE(ReadFile("NEWS.asc").find(" " + c.line + "\r\n"), std::string::npos);
  }
}

TEST_F(NoteSaveTest, StoresTheRecordAndLogsTheSave) {
  // With both options off the pair is dropped for "says". With both on, a chosen pair is stored
  // and logged, while an unchosen one is stored but logged as not defined.
  const struct {
    bool definedEmotion, randomExpressions;
    std::string alias;
    Expressions expressions;
    std::string verb, adverb;
    std::vector<std::string> log;
  } cases[] = {
      {false,
       false,
       "",
       {"murmurs", "happily", false},
       "says",
       "",
       {": John Doe entered a note", ": User Expressions not permitted (Configurable)"}},
      {true,
       true,
       "Ghost",
       {"slurs", "drunkenly", true},
       "slurs",
       "drunkenly",
       {": John Doe entered a note", ": Alias chosen : Ghost",
        ": Expressions chosen : drunkenly slurs"}},
      {true,
       true,
       "John Doe",
       {"murmurs", "happily", false},
       "murmurs",
       "happily",
       {": John Doe entered a note", ": Alias chosen : John Doe",
        ": User chose not to define emotions"}},
  };
  for (const auto& c : cases) {
    Config.DefinedEmotion = c.definedEmotion;
    Config.RandomExpressions = c.randomExpressions;
    // The log grows from row to row, so only the lines after this count are compared.
    const std::size_t logged = LogEvents().size();
    Save({"|12Hi", "two", "three"}, c.alias, c.expressions);
    const std::optional<NoteRecord> note = ReadCurrentNote();
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->AuthorName, "John Doe");
    EXPECT_EQ(note->AliasUsed, c.alias);
    EXPECT_EQ(note->Verb, c.verb);
    EXPECT_EQ(note->Adverb, c.adverb);
    EXPECT_EQ(note->LineCount, 3);
    EXPECT_EQ(note->NoteLines[0], "\x1b[1;31mHi");
    EXPECT_EQ(note->NoteLines[3], "");
    EXPECT_EQ(note->DateWritten, "03-04-94");
    EXPECT_EQ(note->TimeWritten, "09:30a");
    const std::vector<std::string> events = LogEvents();
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(logged), events.end()),
              c.log);
    // "says" stands without an adverb; building it like the other pairs would leave two spaces
    // before it.
    const std::string says = c.verb == "says" ? " says: " : " " + c.adverb + " " + c.verb + ": ";
    EXPECT_NE(ReadFile("NEWS.asc").find(" " + (c.alias.empty() ? "John Doe" : c.alias) + says),
              std::string::npos);
  }
}

TEST_F(NoteSaveTest, AnEmptiedFirstLineIsSkippedButCounted) {
  Save({"", "two"}, "", happily_);
  const std::optional<NoteRecord> note = ReadCurrentNote();
  EXPECT_EQ(note->LineCount, 2);
  EXPECT_EQ(note->NoteLines[0], "");
  EXPECT_EQ(note->NoteLines[1], "two");
  EXPECT_NE(ReadFile("NEWS.asc").find(": \r\n\r\n two\r\n\r\n"), std::string::npos);
}

TEST_F(NoteSaveTest, WarnsAndEndsWhenTheFilesCannotBeOpened) {
  const struct {
    std::string base;
    bool ansiOnly;  // MULTI mode, the ANSI file there and the plain one missing
  } cases[] = {{"nodir/NEWS", false}, {"NEWS", true}};
  for (const auto& c : cases) {
    Config.BulletinMode = kBulletinMulti;
    DoorState.BulletinBase = c.base;
    if (c.ansiOnly) WriteFile("NEWS.ans", "old");
    link_->ClearSent();
    link_->Type("x\r");
    try {
      Save({"note"}, "", happily_);
      ADD_FAILURE() << "the save returned";
    } catch (const plat::ProgramExit& e) {
      EXPECT_EQ(e.code, 0);
    }
    EXPECT_NE(Shown().find("\r\n\r\nWARNING - An Error Occured During Saving Process\r\n"
                           "          Please Inform SysOp.\r\n\r\nPress ENTER To Exit ... "),
              std::string::npos)
        << Visible(Shown());
    // The bulletins are opened before the record is appended, so a refusal there leaves no note
    // and no log line.
    EXPECT_FALSE(ReadCurrentNote().has_value());
    EXPECT_TRUE(LogEvents().empty());
    if (c.ansiOnly) {
      EXPECT_EQ(ReadFile("NEWS.ans"), "old");
      EXPECT_FALSE(std::filesystem::exists(Path("NEWS.asc")));
    }
  }
}

// Every file of the directory with its contents, links as where they lead.
std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().lexically_relative(dir).string();
    // Asked first because is_regular_file follows links and would be true for a link to a file.
    if (entry.is_symlink()) files[name] = "-> " + std::filesystem::read_symlink(entry).string();
    else if (entry.is_regular_file()) files[name] = FileBytes(entry.path().string());
  }
  return files;
}

// A save that fails at any of its steps tells the caller, leaves the database, both bulletins and
// the log as they were and no file of its own, and the next save goes on from there.
TEST_F(NoteSaveTest, AFailureAtAnyStepChangesNothing) {
  const plat::DiskFault faults[] = {
      {.nameStart = "BRIMLET.DAT", .room = 100},  // the record is torn
      {.nameStart = "BRIMLET.DAT", .readOnly = true},
      {.nameStart = "NEWS.asc", .room = 100},
      {.nameStart = "NEWS.ans", .room = 100},
      {.nameStart = "NEWS.ans", .room = 0},
      {.nameStart = "Brimlet.log", .room = 20},           // the log's lines come last
      {.nameStart = "BRIMLET.DAT-journal", .room = 100},  // before anything else is written
  };
  for (const int mode : {kBulletinSingle, kBulletinMulti}) {
    for (const plat::DiskFault& fault : faults) {
      SCOPED_TRACE((mode == kBulletinSingle ? "SINGLE, " : "MULTI, ") + fault.nameStart + " " +
                   std::to_string(fault.room));
      for (const char* file : {"NEWS.ans", "NEWS.asc", "BRIMLET.DAT"})
        std::filesystem::remove(Path(file));
      Config.BulletinMode = static_cast<uint8_t>(mode);
      Save({"an earlier note"}, "", happily_);
      const auto before = Files(dir_);
      link_->ClearSent();

      pc_.dos().InjectDiskFault(fault);
      try {
        Save({"the failed note"}, "", happily_, "\r");  // the Enter the warning asks for
        ADD_FAILURE() << "the save went through";
      } catch (const plat::RunError& e) {
        EXPECT_EQ(e.code(), fault.readOnly ? plat::kErrAccessDenied : plat::kErrDiskWrite);
        EXPECT_TRUE(e.file().ends_with(fault.nameStart)) << e.file();
      }
      pc_.dos().ClearDiskFaults();
      EXPECT_EQ(Files(dir_), before);
      EXPECT_EQ(Shown().find("Message Saved!"), std::string::npos);
      EXPECT_NE(Shown().find("WARNING - An Error Occured During Saving Process"),
                std::string::npos);

      const std::string ansi = ReadFile("NEWS.ans"), plain = ReadFile("NEWS.asc");
      Save({"the next note"}, "", happily_);
      EXPECT_EQ(ReadCurrentNote()->NoteLines[0], "the next note");
      EXPECT_EQ(std::filesystem::file_size(Path("BRIMLET.DAT")), 2u * 4109u);
      EXPECT_EQ(ReadFile("NEWS.ans").starts_with(ansi), mode == kBulletinMulti);
      EXPECT_EQ(ReadFile("NEWS.asc").starts_with(plain), mode == kBulletinMulti);
      EXPECT_EQ(LogEvents().size() % 2, 0u) << "whole saves only";
    }
  }
}

// Bulletins the sysop linked into the BBS's text folder stay links and show the newest note.
TEST_F(NoteSaveTest, ALinkedBulletinStaysALinkToTheNewContents) {
  std::filesystem::create_directories(Path("bbs/text"));
  WriteFile("bbs/text/news.ans", "old ANSI");
  // A relative target is taken from the link's own directory; the next link is absolute and leads
  // to a file that does not exist until the first save. Both kinds must survive.
  std::filesystem::create_symlink("bbs/text/news.ans", Path("NEWS.ans"));
  std::filesystem::create_symlink(Path("bbs/text/news.asc"), Path("NEWS.asc"));  // not there yet
  Config.BulletinMode = kBulletinSingle;
  Save({"first"}, "", happily_);
  Save({"second"}, "", happily_);
  for (const char* name : {"NEWS.ans", "NEWS.asc"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(Path(name))) << name;
    EXPECT_NE(ReadFile(name).find(" second\r\n"), std::string::npos) << name;
    EXPECT_EQ(ReadFile(name).find(" first\r\n"), std::string::npos) << name;
  }
  EXPECT_EQ(Files(Path("bbs/text")).size(), 2u) << "no file is left beside them";
}

TEST_F(NoteSaveTest, ACallerIdleAtTheWarningRunsOutOfTime) {
  DoorState.BulletinBase = "nodir/NEWS";
  // No key is typed, so only the three minutes running out can end the wait.
  DoorState.MinutesLeft = 3;
  try {
    Save({"note"}, "", happily_);
    ADD_FAILURE() << "the save returned";
  } catch (const plat::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_NE(Shown().find("Press ENTER To Exit ... "), std::string::npos);
  EXPECT_NE(Shown().find("Time Expired."), std::string::npos) << Visible(Shown());
  // The three minutes allowed plus one for everything else, in milliseconds on the scenario's
  // clock: at most 240000.
  EXPECT_LE(pc_.clock().MonotonicMs(), 4 * 60 * 1000);
}

// Eight nodes save at the same moment; the bulletins and the database stay whole.
class ConcurrentSaveTest : public NoteSaveTest {
 protected:
  // Must be at most 10, because WholeEntries reads the node number as one digit; the literal 8s in
  // the checks have to follow it too.
  static constexpr int kNodes = 8;

  void SaveFromEightProcesses() {
    // Nothing is written to this pipe: a child's read returns at end of file, which comes when the
    // last write end is closed, so the children are let go together.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int node = 0; node < kNodes; ++node) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // Each child must drop its own write end, or its read would not see the end of file.
        close(gate[1]);
        char byte;
        (void)!read(gate[0], &byte, 1);  // all start together when the gate closes
        int status = 0;
        // Exceptions stay inside the child: one that escaped would carry on the test run in a
        // second process.
        try {
          NoteLines lines{"note from node " + std::to_string(node), "second line"};
          SaveNote(lines, "", happily_);
        } catch (...) {
          status = 1;
        }
        // _exit skips the destructors and exit handlers the child copied from the test process.
        _exit(status);
      }
      children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }

  // The entries of a bulletin, split at the clear each one starts with; each must be whole.
  std::vector<int> WholeEntries(const std::string& text, const std::string& clear) {
    std::vector<int> nodes;
    for (std::size_t at = 0; at < text.size();) {
      EXPECT_EQ(text.compare(at, clear.size(), clear), 0) << Visible(text.substr(at, 40));
      // The search starts past this entry's own clear, or it would find the same one again and not
      // advance.
      std::size_t next = text.find(clear, at + clear.size());
      if (next == std::string::npos) next = text.size();
      const std::string entry = text.substr(at, next - at);
      EXPECT_EQ(Count(entry, "note from node "), 1);
      EXPECT_EQ(Count(entry, "second line\r\n"), 1);
      EXPECT_EQ(entry.substr(entry.size() - 5), "\x01\r\n\r\n");
      const std::size_t node = entry.find("note from node ");
      // "note from node " is 15 characters long, so the digit stands at node + 15; '7' - '0' gives
      // 7.
      if (node != std::string::npos) nodes.push_back(entry[node + 15] - '0');
      at = next;
    }
    return nodes;
  }

  void ExpectEightRecords() {
    EXPECT_EQ(std::filesystem::file_size(Path("BRIMLET.DAT")), 8u * 4109u);
    plat::DosFile db(pc_.dos(), Path("BRIMLET.DAT"), plat::DosFile::Mode::kReadOnly);
    // Eight different first lines show that no note was overwritten by another or stored twice.
    std::set<std::string> firstLines;
    for (int n = 0; n < kNodes; ++n) {
      std::string record(4109, '\0');
      db.ReadExact(record.data(), record.size());
      EXPECT_EQ(record[80], '\x1a');
      // Byte 122 holds the line's length and the text starts at 123; the cast keeps a length above
      // 127 from turning negative.
      firstLines.insert(record.substr(123, static_cast<unsigned char>(record[122])));
    }
    EXPECT_EQ(firstLines.size(), 8u);
  }
};

TEST_F(ConcurrentSaveTest, SingleModeBulletinHoldsExactlyOneWholeNote) {
  Config.BulletinMode = kBulletinSingle;
  SaveFromEightProcesses();
  const std::vector<int> ansi = WholeEntries(ReadFile("NEWS.ans"), "\x1b[2J");
  const std::vector<int> plain = WholeEntries(ReadFile("NEWS.asc"), "\f\r\n");
  EXPECT_EQ(ansi.size(), 1u);
  EXPECT_EQ(ansi, plain);
  ExpectEightRecords();
  // The bulletins show the current note: the database's last record.
  ASSERT_FALSE(ansi.empty());
  EXPECT_EQ(ReadCurrentNote()->NoteLines[0], "note from node " + std::to_string(ansi[0]));
}

// A node in the middle of its save holds the database's lock; another node's save publishes
// nothing until it has the lock, so no bulletin ever shows a note the database does not hold.
TEST_F(ConcurrentSaveTest, ASaveWaitsForTheNodeSavingBeforeIt) {
  Config.BulletinMode = kBulletinSingle;
  Save({"stored first"}, "", happily_);
  const std::string ansi = ReadFile("NEWS.ans"), plain = ReadFile("NEWS.asc");
  plat::DosFile held(pc_.dos(), Path("BRIMLET.DAT"), plat::DosFile::Mode::kReadWrite);
  // Taken before the fork, so the child cannot save ahead of it.
  held.LockWhole(plat::DosFile::Lock::kExclusive);
  // The child reports through this pipe that it is running, so the pause below is not spent on
  // starting it.
  int started[2];
  ASSERT_EQ(pipe(started), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    (void)!write(started[1], "x", 1);
    NoteLines lines{"the waiting note"};
    try {
      SaveNote(lines, "", happily_);
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  char byte;
  ASSERT_EQ(read(started[0], &byte, 1), 1);
  usleep(300 * 1000);  // time enough for the other node to have written, were it not waiting
  EXPECT_EQ(ReadFile("NEWS.ans"), ansi);
  EXPECT_EQ(ReadFile("NEWS.asc"), plain);
  // Has to come before waitpid: the child waits for this lock, and waiting for the child first
  // would hang both.
  held.Unlock();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(ReadFile("NEWS.ans").find(" the waiting note\r\n"), std::string::npos);
  close(started[0]);
  close(started[1]);
}

TEST_F(ConcurrentSaveTest, MultiModeBulletinHoldsEveryNoteWhole) {
  Config.BulletinMode = kBulletinMulti;
  SaveFromEightProcesses();
  const std::vector<int> ansi = WholeEntries(ReadFile("NEWS.ans"), "\x1b[2J");
  const std::vector<int> plain = WholeEntries(ReadFile("NEWS.asc"), "\f\r\n");
  // The set drops duplicates, so 8 means that all eight nodes are present, in whatever order they
  // got the lock.
  EXPECT_EQ(std::set<int>(ansi.begin(), ansi.end()).size(), 8u);
  EXPECT_EQ(ansi, plain);
  ExpectEightRecords();
}

}  // namespace

// A lock another program keeps on the database (a reader, a backup, a node stopped in its
// save) holds the save for at most 30 s: then the caller is told and nothing is stored. A
// caller who hangs up meanwhile ends the door, and gets no note stored once the lock is free.
TEST_F(NoteSaveTest, ALockHeldElsewhereHoldsTheSaveForAtMostThirtySeconds) {
  pc_.SetInstantLockWaits(true);
  DoorState.PortNumber = 1;  // a remote caller, whose carrier is watched
  pc_.dos().WatchLockWaits(CheckCarrier);
  const struct { bool locked, hangsUp; } cases[] = {{true, false}, {true, true}, {false, true}};
  Save({"a note"}, "", happily_);
  // The caller who hangs up stays gone: those cases come last.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.locked) + std::to_string(c.hangsUp));
    const std::string db = ReadFile("BRIMLET.DAT"), ansi = ReadFile("NEWS.ans");
    plat::DosFile other(pc_.dos(), Path("BRIMLET.DAT"), plat::DosFile::Mode::kReadOnly);
    if (c.locked) ASSERT_TRUE(other.TryLockWhole(plat::DosFile::Lock::kShared));
    link_->ClearSent();
    if (c.hangsUp) link_->DropCarrier();  // at the save's prompt, before the save's lock
    const int64_t start = pc_.clock().MonotonicMs();
    try {
      // The Enter the warning asks for; a caller who hangs up types none.
      Save({"the note that waited"}, "", happily_, c.hangsUp ? "" : "\r");
      ADD_FAILURE() << "the save went through";
    } catch (const plat::RunError& e) {
      EXPECT_FALSE(c.hangsUp);
      EXPECT_EQ(e.code(), plat::kErrLockViolation);
      EXPECT_TRUE(e.file().ends_with("BRIMLET.DAT")) << e.file();
      EXPECT_NE(Shown().find("WARNING - An Error Occured During Saving Process"),
                std::string::npos);
    } catch (const plat::ProgramExit&) {
      EXPECT_TRUE(c.hangsUp);
    }
    const int64_t waited = pc_.clock().MonotonicMs() - start;
    if (c.hangsUp) EXPECT_LT(waited, 3000);
    else EXPECT_NEAR(static_cast<double>(waited), 30300.0, 1000.0);
    EXPECT_EQ(ReadFile("BRIMLET.DAT"), db);
    EXPECT_EQ(ReadFile("NEWS.ans"), ansi);
    EXPECT_EQ(Shown().find("Message Saved!"), std::string::npos);
  }
}

// A directory in a bulletin's place stays where it is with its contents; the caller is told and
// nothing is stored.
TEST_F(NoteSaveTest, ADirectoryInABulletinsPlaceStaysAndNothingIsStored) {
  for (const int mode : {kBulletinSingle, kBulletinMulti}) {
    for (const char* name : {"NEWS.ans", "NEWS.asc"}) {
      SCOPED_TRACE(std::to_string(mode) + name);
      std::filesystem::remove_all(Path("NEWS.ans"));
      std::filesystem::remove_all(Path("NEWS.asc"));
      Config.BulletinMode = static_cast<uint8_t>(mode);
      Save({"a note"}, "", happily_);
      const std::string db = ReadFile("BRIMLET.DAT");
      std::filesystem::remove(Path(name));
      std::filesystem::create_directory(Path(name));
      WriteFile(std::string(name) + "/kept.txt", "the sysop's");
      link_->ClearSent();
      try {
        Save({"the note"}, "", happily_, "\r");
        ADD_FAILURE() << "the save went through";
      } catch (const plat::ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
      }
      EXPECT_NE(Shown().find("WARNING - An Error Occured During Saving Process"),
                std::string::npos);
      EXPECT_EQ(ReadFile(std::string(name) + "/kept.txt"), "the sysop's");
      EXPECT_EQ(ReadFile("BRIMLET.DAT"), db);
      for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".brimlet-"), std::string::npos);
    }
  }
}

}  // namespace door
