// build/brimset without a terminal, as a script runs it: the full-screen program refuses and
// changes nothing, the commands for scripts answer on the standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/config_record.h"
#include "formats/note_record.h"
#include "support/every_setting.h"
#include "support/file_text.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

using formats::ConfigBytes;
using formats::DefaultConfigRecord;
using formats::kConfigRecordSize;
using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

namespace fs = std::filesystem;

// Runs brimset without a terminal and compares exit codes, output and files with exact
// expectations. Run starts it in the fixture's temporary folder unless another is named, while
// Write and Read set up and inspect files there. The tests put the home into a known state, run a
// command, and check what it printed as well as what it left on disk. They cover a plain start,
// --set, --show and --list-notes.
class BrimSetScriptE2e : public ::testing::Test {
 protected:
  ProcessResult Run(const std::vector<std::string>& args, const std::string& workDir = "") {
    ProcessOptions options;
    options.workDir = workDir.empty() ? dir_ : workDir;
    options.args = args;
    // Set explicitly so that values from the tester's own shell do not reach the program: QUVEL
    // can name the home folder.
    options.env = {"RA=", "QUVEL="};
    return RunProcess(BuiltProgram("brimset"), options);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return FileBytes(dir_ + "/" + name); }
  static std::string DefaultBytes() {
    ConfigBytes b = DefaultConfigRecord("Brimlet", "0.60", "Author").ToBytes();
    return std::string(b.begin(), b.end());
  }

  TempDir tmp_{"brim_brimset_script_e2e_"};
  std::string dir_ = tmp_.Path();
};

// Without a terminal the start-up refusals come as plain lines, as ever; anything else is refused
// before a file is made or changed or a screen drawn.
TEST_F(BrimSetScriptE2e, WithoutATerminalNothingIsCreatedOrChanged) {
  const std::string kNeeds =
      "brimset: needs a terminal to run on, and changed nothing (brimset --help lists its "
      "commands for scripts)\n";
  struct Case {
    const char* what;
    std::string config, database;  // "" for none
    int exitCode;
    std::string out, err;
  };
  // The first two cases are stopped for want of a terminal, with exit code 1 and a message on
  // standard error. The other two are start-up refusals, which keep exit code 0 and standard
  // output. A database of 4109 bytes is one note; 4110 is one byte over and counts as corrupt.
  const Case cases[] = {
      {"an empty folder", "", "", 1, "", kNeeds},
      {"a configuration", DefaultBytes(), std::string(4109, 'n'), 1, "", kNeeds},
      {"another version", std::string(435, 'c'), "", 0,
       "\n\xC2\xB7 Version Conflict - Brimlet.Cfg is not compatible with Brimlet v0.60 \xC2\xB7\n"
       "\xC2\xB7 You must run BrimConv.EXE if you are upgrading from v0.50. \xC2\xB7\n",
       ""},
      {"a corrupt database", DefaultBytes(), std::string(4110, 'n'), 0,
       "\n\xC2\xB7 BRIMLET.DAT is corrupt or invalid \xC2\xB7\n"
       "\xC2\xB7 Please delete it so that Brimlet can function properly \xC2\xB7\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files from the case before would upset the count below. This removes the folder itself too,
    // so it has to be made again.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (!c.config.empty()) Write("Brimlet.Cfg", c.config);
    if (!c.database.empty()) Write("BRIMLET.DAT", c.database);
    // Equal bytes alone would not show a rewrite with the same content, so the file's time is
    // compared too. With no configuration the value is a placeholder that is not looked at.
    const auto before = fs::exists(dir_ + "/Brimlet.Cfg")
                            ? fs::last_write_time(dir_ + "/Brimlet.Cfg")
                            : fs::file_time_type{};
    ProcessResult r = Run({});
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    // In the order of the cases this expects 0, 2, 1 and 2 files, so a stray new file fails the
    // test as well.
    EXPECT_EQ(files, (c.config.empty() ? 0u : 1u) + (c.database.empty() ? 0u : 1u));
    if (!c.config.empty()) {
      EXPECT_EQ(Read("Brimlet.Cfg"), c.config);
      EXPECT_EQ(fs::last_write_time(dir_ + "/Brimlet.Cfg"), before);
    }
  }
}

// What --show prints of a configuration whose every field --set has changed, --set takes back
// into another home, byte for byte; --home names the home from any current directory.
TEST_F(BrimSetScriptE2e, ShowAndSetRoundTripEveryField) {
  const std::vector<std::string>& settings = kEverySettingChanged;
  fs::create_directories(dir_ + "/one");
  fs::create_directories(dir_ + "/two");
  // A home without a configuration gets a new one with the settings in it.
  std::vector<std::string> set = {"--home=" + dir_ + "/one", "--set"};
  set.insert(set.end(), settings.begin(), settings.end());
  // Run from / so that only --home can lead to the folder.
  ProcessResult r = Run(set, "/");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");

  r = Run({"--show", "--home=" + dir_ + "/one"}, "/");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string expected;
  for (const std::string& s : settings) expected += s + "\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");

  Write("two/Brimlet.Cfg", DefaultBytes());
  std::vector<std::string> again = {"--home=" + dir_ + "/two", "--set"};
  std::size_t start = 0;
  // Cuts the printed text at each newline: "A=1\nB=2\n" gives "A=1" from 0 and "B=2" from 4, then
  // the search from 8 finds nothing and the loop ends. Text after the last newline would be
  // dropped.
  for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
    again.push_back(r.out.substr(start, end - start));
  ASSERT_EQ(Run(again).exitCode, 0);
  EXPECT_EQ(Run({"--show", "--home=" + dir_ + "/two"}).out, expected);
  // Written as a save writes it: the banner kept from the file's creation, and after a shortened
  // text what the longer one left.
  const std::string two = Read("two/Brimlet.Cfg");
  ASSERT_EQ(two.size(), kConfigRecordSize);
  EXPECT_EQ(two.substr(0, 81), DefaultBytes().substr(0, 81));
  // The length byte 9 covers "Sue Sysop"; the "erator" after it lies past the text's end.
  EXPECT_EQ(two.substr(143, 16), "\x09Sue Sysoperator");
}

TEST_F(BrimSetScriptE2e, ARefusedSettingWritesNothing) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  };
  // A bad setting gives exit code 2, a missing home folder 1. The first case puts a good setting
  // before the bad one and the second puts it after, so in neither order may BbsName be written.
  const Case cases[] = {
      {{"--set", "BbsName=New", "MaxMsgLength=16"},
       2,
       "brimset: MaxMsgLength=16: not a number from 1 to 15\n"},
      {{"--set", "ColorClock=Pink", "BbsName=New"},
       2,
       "brimset: ColorClock=Pink: no such colour here; one of Blue, Green, Cyan, Red, Magenta, "
       "Brown, LightGray, DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, "
       "Yellow, White\n"},
      {{"--set", "Nonsense=1"},
       2,
       "brimset: Nonsense=1: Nonsense is no field of the configuration\n"},
      {{"--home=" + dir_ + "/nowhere", "--set", "BbsName=x"},
       1,
       "brimset: the home folder " + dir_ + "/nowhere/ (from --home or QUVEL) is not there\n"},
  };
  // With a configuration there, its bytes must stay as they are; without one, none may appear,
  // although a --set that succeeds makes one.
  for (bool configThere : {true, false}) {
    fs::remove(dir_ + "/Brimlet.Cfg");
    if (configThere) Write("Brimlet.Cfg", DefaultBytes());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.err);
      ProcessResult r = Run(c.args);
      EXPECT_EQ(r.exitCode, c.exitCode);
      EXPECT_EQ(r.err, c.err);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(fs::exists(dir_ + "/Brimlet.Cfg"), configThere);
      if (configThere) EXPECT_EQ(Read("Brimlet.Cfg"), DefaultBytes());
    }
  }
  fs::remove(dir_ + "/Brimlet.Cfg");
  ProcessResult r = Run({"--show"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "brimset: there is no Brimlet.Cfg in the current directory; brimset makes one\n");
  Write("Brimlet.Cfg", std::string(435, 'c'));
  r = Run({"--show"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "brimset: Brimlet.Cfg is 435 bytes, not 461: it is not compatible with Brimlet v0.60 "
            "(brimconv converts one of v0.50)\n");
}

TEST_F(BrimSetScriptE2e, ListNotesGivesALinePerNote) {
  Write("Brimlet.Cfg", DefaultBytes());
  struct Stored {
    std::string author, alias, date, time;
    std::vector<std::string> lines;
  };
  // The second note tries the preview: its empty first line is passed over, the colour sequences
  // are dropped, and byte 0x82 in the author comes out as é, giving "Bob Café" and "Red line". The
  // first note has no alias, so two tabs stand together in its row.
  const Stored notes[] = {
      {"Ann Author", "", "01-02-27", "09:15a", {"Hello all"}},
      {"Bob Caf\x82", "Bobby", "01-03-27", "11:59p", {"", "\x1b[1;31mRed\x1b[0;37m line", "more"}},
  };
  std::string db;
  for (const Stored& s : notes) {
    NoteRecord note = NewNoteRecord("Brimlet", "0.60");
    note.AuthorName = s.author;
    note.AliasUsed = s.alias;
    note.DateWritten = s.date;
    note.TimeWritten = s.time;
    for (std::size_t i = 0; i < s.lines.size(); ++i) note.NoteLines[i] = s.lines[i];
    // The empty first line counts as well: 1 for the first note, 3 for the second.
    note.LineCount = static_cast<uint16_t>(s.lines.size());
    NoteBytes b = note.ToBytes();
    db.append(b.begin(), b.end());
  }
  Write("BRIMLET.DAT", db);
  ProcessResult r = Run({"--list-notes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "0\t01-02-27\t09:15a\tAnn Author\t\tHello all\n"
            "1\t01-03-27\t11:59p\tBob Café\tBobby\tRed line\n");
  EXPECT_EQ(Read("BRIMLET.DAT"), db);

  // One byte past two whole notes is enough to have the file refused.
  Write("BRIMLET.DAT", db + "x");
  r = Run({"--list-notes"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "brimset: BRIMLET.DAT is corrupt or invalid: its size is not a whole number of notes; "
            "move it aside\n");
}

}  // namespace
