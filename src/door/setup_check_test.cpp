/*
 * Runs the check through DoorRun, a simulated set-up with a home directory, and looks at the exit
 * code and the printed lines. A test first changes the set-up, then calls RunWith, whose two flags
 * say whether the default Brimlet.Cfg and DORINFO1.DEF are written, and then searches Lines(). Two
 * parameterised suites carry most cases: ServedCase expects exit code 0 and certain lines,
 * ProblemCase exit code 1 and a first reason on the last line. One more test compares the files'
 * contents and times before and after a run.
 */
#include "door/setup_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/door_test_util.h"

namespace door {

using formats::ConfigBytes;

namespace {

using door_test::DoorRun;
using door_test::WriteFile;

// The check's last line.
std::string LastLine(const std::string& lines) {
  // Line ends at the close are trimmed first; otherwise the search for the last line break would
  // find the one that ends the text and return nothing.
  std::string text = lines;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // When there is only one line, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is returned.
  return text.substr(text.find_last_of('\n') + 1);
}

// text with every "{home}" replaced by the home directory.
std::string WithHome(std::string text, const std::string& home) {
  // 6 is the length of "{home}". The search starts afresh after each replacement and ends when
  // none is left, so the home's own path must not contain "{home}".
  for (std::size_t at; (at = text.find("{home}")) != std::string::npos;) text.replace(at, 6, home);
  return text;
}

// The plain case: default configuration and drop file, with a few optional files. It covers one
// line from most of the steps, so a change of wording in the check shows up here first.
TEST(SetupCheck, AGoodSetUpIsServedAndSaysWhatItFound) {
  DoorRun run;
  // The odd capitals are deliberate: the check shows the name as the door writes it, "John
  // O'reilly".
  run.dorinfo().first = "JOHN";
  run.dorinfo().last = "o'REILLY";
  // Two names, one to a line, which the check counts as "2 entries used".
  WriteFile(run.Home("alias.Cfg"), "sysop\r\nadmin\r\n");
  // 7751 bytes is the one size the check accepts. With nothing but zero bytes every slot is empty,
  // hence "0 of 23 slots used".
  WriteFile(run.Home("NoNote.Cfg"), std::string(7751, '\0'));
  EXPECT_EQ(run.RunWith(true, true, RunSetupCheck), 0) << run.Lines();
  const std::string& lines = run.Lines();
  EXPECT_EQ(LastLine(lines), "The door would serve this caller.");
  // Each text is searched for by itself, anywhere in the output, so this list does not test the
  // order of the lines. The longer ones pin a label together with its text.
  for (const char* found : {
           "Brimlet.Cfg:    ",
           "461 bytes (version 0.60): board \"Noname BBS\", sysop \"System Operator\"",
           "DORINFO1.DEF (DORINFO1.DEF)",
           "\"John O'reilly\", security 100 (below the sysop's 64000), 45 minutes left, "
           "remote (COM1), ANSI",
           "Character set:  CP437, the door's own bytes unchanged (the default: no --charset)",
           "Link:           standard input and output (the default)",
           "2 entries used",
           "0 of 23 slots used; the caller may leave notes",
           "Censor.Cfg:     missing: notes are not censored",
           "/brimlet-node1.sock, for brimlet --watch=1",
           "missing: the first note saved makes it",
       }) {
    // The whole output is printed along with the missing text, since one without the other seldom
    // shows what went wrong.
    EXPECT_NE(lines.find(found), std::string::npos) << found << "\n" << lines;
  }
}

// The format comes from the file named, not from a search of a directory: /D: holds a full path
// here, and no DORINFO1.DEF is written.
TEST(SetupCheck, ADoor32SysNamedByTheDropParameterIsReadByItsFormat) {
  DoorRun run;
  const std::string door32 = run.Drop("DOOR32.SYS");
  // A drop file from the fixtures is copied in, so the check reads a complete one and not a few
  // lines made up for the test.
  WriteFile(door32, FileBytes(door_test::FixtureDir() + "/synchronet/remote/DOOR32.SYS"));
  run.args() = {"/D:" + door32};
  EXPECT_EQ(run.RunWith(true, false, RunSetupCheck), 0) << run.Lines();
  // This file has comm type 0 and no handle, so the caller line takes the general form with ", no
  // handle". The alias comes from the drop file itself, without a look at EXITINFO.BBS.
  for (const char* found : {"DOOR32.SYS (DOOR32.SYS)", "\"John O'reilly\", security 50",
                            "left, remote (DOOR32.SYS comm type 0), no handle, ANSI",
                            "BBS alias:      \"Ghost\", from the drop file"}) {
    EXPECT_NE(run.Lines().find(found), std::string::npos) << found << "\n" << run.Lines();
  }
}

// The link line tells the sysop what the drop file's link comes to: a caller it calls local
// served on the --link given, and a socket it names that is not there; and the caller a
// BBSDEV.DRP names at the sysop's level.
TEST(SetupCheck, SaysWhatTheDropFilesLinkAndLevelComeTo) {
  // Each case changes a fresh set-up and lists texts that must all be found; unlike ServedCase
  // these run in one loop inside a single test.
  struct Case {
    const char* name;
    std::function<void(DoorRun&)> setUp;
    std::vector<std::string> found;
  };
  const std::vector<Case> cases = {
      {"a local caller on --link",
       [](DoorRun& r) {
         r.dorinfo().port = "COM0";
         // A LinkSpec left at its defaults is standard input and output, as the expected link line
         // shows. It still counts as a --link given, which is what turns the COM0 caller into a
         // remote one.
         r.linkOption() = plat::LinkSpec{};
       },
       {"Link:           the drop file says the caller is at this machine's keyboard; --link "
        "makes the caller a remote caller on it",
        "Link:           standard input and output (--link)",
        "remote on the --link given (the drop file says local)"}},
      {"a socket that is not there",
       [](DoorRun& r) {
         std::string file = FileBytes(door_test::FixtureDir() + "/mystic/remote/door32.sys");
         // Keeps the fixture from "38400" on and puts two new lines in front: comm type 2, and
         // 987654, a descriptor far beyond those a test process has open. The check must then fall
         // back on standard input and output and still serve the caller.
         WriteFile(r.Drop("door32.sys"), "2\n987654\n" + file.substr(file.find("38400")));
         r.args() = {"/D:" + r.Drop("door32.sys")};
       },
       {"Link:           The drop file names the socket 987654, which is not an open connected "
        "socket of the door (Descriptor 987654 is not open); the caller is served on standard "
        "input and output instead",
        "Link:           standard input and output (the default)"}},
      {"BBSDEV.DRP of the sysop",
       [](DoorRun& r) {
         // The environment variable is enough to find this file: no /D: is given, and the default
         // DORINFO1.DEF that RunWith also writes is not the one chosen.
         r.pc().dos().SetEnv("BBSDEV_DRP",
                             door_test::FixtureDir() + "/enigma/bbsdev-local/BBSDEV.DRP");
         // Lowered to 90 so that "at least 90" in the expected line can come only from this
         // configuration and not from the default of 64000.
         r.config().SysopSecurity = 90;
       },
       {"BBSDEV.DRP (BBSDEV.DRP, named by BBSDEV_DRP)",
        "\"Ghost\", security 90 (the sysop: at least 90)"}},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure, which would otherwise point to the same lines for every
    // case.
    SCOPED_TRACE(c.name);
    // A new set-up for each case, so that a variable or option set for one does not carry over to
    // the next.
    DoorRun run;
    c.setUp(run);
    EXPECT_EQ(run.RunWith(true, true, RunSetupCheck), 0) << run.Lines();
    for (const std::string& found : c.found)
      EXPECT_NE(run.Lines().find(found), std::string::npos) << found << "\n" << run.Lines();
  }
}

// --link=listen:127.0.0.1:2323.
plat::LinkSpec AListener() {
  // Nothing listens on this port during the tests: the check describes a listener without opening
  // it.
  plat::LinkSpec listen;
  listen.kind = plat::LinkKind::kListen;
  listen.host = "127.0.0.1";
  listen.port = 2323;
  return listen;
}

// One set-up that the door would serve. The name also becomes the test's name, so it may hold only
// letters and digits, as googletest asks.
struct ServedCase {
  const char* name;
  std::function<void(DoorRun&)> setUp;
  std::vector<std::string> lines;  // each found among the check's lines; "{home}" the home
};

// googletest finds this by the argument's type and uses it to print a failed case. Without it the
// struct would be shown as raw bytes.
void PrintTo(const ServedCase& c, std::ostream* os) { *os << c.name; }

// Empty because each case brings its own set-up and the test body makes its own DoorRun; the class
// only ties the parameters to the tests.
class SetupCheckServed : public testing::TestWithParam<ServedCase> {};

// setUp runs before RunWith, because RunWith is what writes the configuration and drop file that
// the case has changed.
TEST_P(SetupCheckServed, SaysWhatItFoundAndWhatTheDoorWillDo) {
  const ServedCase& c = GetParam();
  DoorRun run;
  c.setUp(run);
  EXPECT_EQ(run.RunWith(true, true, RunSetupCheck), 0) << run.Lines();
  for (const std::string& line : c.lines) {
    // The home directory is known only once the DoorRun exists, so the expected texts carry
    // "{home}" and are filled in here.
    const std::string said = WithHome(line, run.home());
    EXPECT_NE(run.Lines().find(said), std::string::npos) << said << "\n" << run.Lines();
  }
}

// Cases the door serves though something is unusual. Most of them pin one line of the check, with
// its label where the same words could stand under another step.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SetupCheckServed,
    testing::Values(
        // The door reads its configuration only: one it may not write serves.
        ServedCase{"AConfigurationThatIsReadOnly",
                   [](DoorRun& r) {
                     // The same kind of fault on BRIMLET.DAT stops the door further down, because
                     // the database is opened for writing as well. Here it must make no
                     // difference.
                     r.pc().dos().InjectDiskFault({"Brimlet.Cfg", true});
                   },
                   {"Brimlet.Cfg:    {home}/Brimlet.Cfg, 461 bytes"}},
        // Names as the file system spells them: UTF-8 shown as the characters they are, in
        // the local screen's code page.
        ServedCase{"AHomeWithAnAccentedName",
                   [](DoorRun& r) {
                     // The two bytes C3 A9 are "é" in UTF-8, and 82 in the expected lines is the
                     // same letter in CP437. In both, the space after the escape ends it; a letter
                     // from A to F there would be read as part of the number.
                     const std::string home = r.Home("Caf\xC3\xA9 Door");
                     std::filesystem::create_directory(home);
                     // RunWith puts the default configuration in the usual home, so the home given
                     // by --home needs a copy of its own.
                     const ConfigBytes config = r.config().ToBytes();
                     WriteFile(home + "/Brimlet.Cfg", std::string(config.begin(), config.end()));
                     r.homeOption() = home;
                   },
                   {"Home directory: {home}/Caf\x82 Door (from --home)",
                    "Brimlet.Cfg:    {home}/Caf\x82 Door/Brimlet.Cfg"}},
        // A caller by the kind of link the drop file names, never as a COM port it has not.
        ServedCase{"ASocketCallerOfDoor32Sys",
                   [](DoorRun& r) {
                     // The fixture names socket 0, which must be shown as a real handle and not
                     // taken for a missing one.
                     WriteFile(r.Drop("door32.sys"),
                               FileBytes(door_test::FixtureDir() + "/mystic/remote/door32.sys"));
                     // Named by its full path, since the default DORINFO1.DEF is written as well
                     // and the caller must come from this file.
                     r.args() = {"/D:" + r.Drop("door32.sys")};
                   },
                   {"remote, a telnet caller on the socket 0 the drop file names (DOOR32.SYS "
                    "comm type 2)"}},
        ServedCase{"ASocketCallerOfBbsdevDrp",
                   [](DoorRun& r) {
                     // Only the variable is set. The expected line proves that the caller's link
                     // is taken from BBSDEV.DRP and not from the default DORINFO1.DEF, which would
                     // read "COM1".
                     r.pc().dos().SetEnv("BBSDEV_DRP", door_test::FixtureDir() +
                                                           "/enigma/bbsdev-socket/BBSDEV.DRP");
                   },
                   {"remote, on the socket 9 the drop file names (BBSDEV.DRP comm type socket)"}},
        // The door mends a save cut short before it tests the database; the check only says so.
        ServedCase{"ASaveCutShort",
                   [](DoorRun& r) {
                     // One whole note of 4109 bytes and 100 bytes of another make the 4209 in the
                     // expected line. Without the journal below this size would stop the door.
                     WriteFile(r.Home("BRIMLET.DAT"), std::string(4109 + 100, '\0'));
                     // The check asks only whether the journal is there, so a few bytes are
                     // enough.
                     WriteFile(r.Home("BRIMLET.DAT-journal"), "BRIMJNL");
                   },
                   {"Unfinished save: {home}/BRIMLET.DAT-journal: a save was cut short; the door "
                    "finishes or undoes it",
                    "Note database:  {home}/BRIMLET.DAT, 4209 bytes: not a whole number of notes "
                    "now; the unfinished save is mended first"}},
        ServedCase{"BulletinsOfARelativeName",
                   [](DoorRun& r) { r.config().BulletinFile = "News"; },
                   {"Bulletins:      {home}/News.ans and {home}/News.asc, writable (\"News\" is "
                    "relative to the current directory {home}, where the door is started)"}},
        // The whole Bulletins File, however long.
        ServedCase{"BulletinsOfALongFullPath",
                   [](DoorRun& r) {
                     // The directory has to be there, or the check would stop at a path that
                     // cannot be written. The expected text ends in a line break to prove that no
                     // note on relative names follows a full path.
                     std::filesystem::create_directory(r.Home("bulletins-of-the-board"));
                     r.config().BulletinFile = r.home() + "/bulletins-of-the-board/NEWS";
                   },
                   {"Bulletins:      {home}/bulletins-of-the-board/NEWS.ans and "
                    "{home}/bulletins-of-the-board/NEWS.asc, writable\r\n"}},
        ServedCase{"BulletinsOfANameWithAnExtension",
                   [](DoorRun& r) { r.config().BulletinFile = "NEWS.TXT"; },
                   {"{home}/Brimlet.ans and {home}/Brimlet.asc, writable",
                    "Bulletins File \"NEWS.TXT\" has a \".\" among its first 8 characters, so "
                    "the product name is the base"}},
        // A watch socket the door cannot make is said, and the call served all the same.
        ServedCase{"AWatchFolderThatIsNotThere",
                   [](DoorRun& r) { r.pc().dos().SetEnv("XDG_RUNTIME_DIR", r.Home("gone")); },
                   {"Sysop's watch:  none: {home}/gone: No such file or directory; the door "
                    "serves the call without one"}},
        ServedCase{"AWatchSocketNameTooLong",
                   [](DoorRun& r) {
                     // 120 characters are too many for a socket's name, which may have 107 bytes,
                     // but few enough for a directory's name, so the directory can be made.
                     const std::string deep = r.Home(std::string(120, 'd'));
                     std::filesystem::create_directory(deep);
                     r.pc().dos().SetEnv("XDG_RUNTIME_DIR", deep);
                   },
                   {"Sysop's watch:  none: {home}/" + std::string(120, 'd') +
                    "/brimlet-node1.sock is longer than a Unix socket's name may be (107 bytes)"}},
        ServedCase{"UTF8ForTheCaller",
                   [](DoorRun& r) { r.charsetOption() = plat::CallerCharset::kUtf8; },
                   {"Character set:  UTF-8 (--charset=utf8): translated on the link both ways"}},
        ServedCase{"TheCallsLinesInTheSystemLog",
                   [](DoorRun& r) { r.syslogFacilityOption() = plat::SyslogFacility::kLocal3; },
                   {"System log:     two lines a call (who called, how the call ended) go to "
                    "syslog as brimlet, facility local3, through the simulated PC's log"}},
        ServedCase{"BoardTranslation",
                   [](DoorRun& r) { r.charsetOption() = plat::CallerCharset::kBoard; },
                   {"Character set:  CP437 out, for the board to translate (--charset=board)"}},
        ServedCase{"AutoOnALinkThatCannotAsk",
                   [](DoorRun& r) { r.charsetOption() = plat::CallerCharset::kAuto; },
                   {"Character set:  CP437 (--charset=auto): only a telnet client can be asked"}},
        ServedCase{"AutoOnATelnetListener",
                   [](DoorRun& r) {
                     r.charsetOption() = plat::CallerCharset::kAuto;
                     // The listener is what makes the difference to the case above: its clients
                     // speak telnet and can be asked, where standard input and output cannot.
                     r.linkOption() = AListener();
                   },
                   {"Character set:  asked of the caller's telnet client (--charset=auto); CP437 "
                    "when it does not say"}},
        // A link given for a caller the drop file puts at the keyboard serves that caller.
        ServedCase{"ALinkGivenForALocalCaller",
                   [](DoorRun& r) {
                     // COM0 puts the caller at the keyboard in the drop file, and the link given
                     // on the next line overrules it. All three expected texts are needed: the
                     // caller's line, the remark on the change, and the link itself.
                     r.dorinfo().port = "COM0";
                     r.linkOption() = AListener();
                   },
                   {"remote on the --link given (the drop file says local), ANSI",
                    "Link:           the drop file says the caller is at this machine's keyboard; "
                    "--link makes the caller a remote caller on it",
                    "Link:           the first telnet client on 127.0.0.1:2323 (--link)"}},
        ServedCase{"ALocalCaller",
                   [](DoorRun& r) { r.dorinfo().port = "COM0"; },
                   {"local, at this machine's keyboard, ANSI",
                    "Link:           none: the caller sits at this machine's keyboard (COM0)",
                    "Character set:  code page 437 on this machine's screen (a local caller)"}}),
    [](const testing::TestParamInfo<ServedCase>& param) { return std::string(param.param.name); });

// The times of every file and directory under dir (stat only: reading would move them).
std::map<std::string, std::string> Times(const std::string& dir) {
  // Times are kept as text, the modification time and then the access time, so that a failed
  // comparison prints values that can be read.
  std::map<std::string, std::string> times;
  // Directories are included: making a file and removing it again would leave no file behind but
  // would move its directory's modification time.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    struct stat st;
    stat(entry.path().c_str(), &st);
    times[entry.path().string()] =
        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
        std::to_string(st.st_atim.tv_sec) + "." + std::to_string(st.st_atim.tv_nsec);
  }
  return times;
}

// Reads every regular file, so it may move access times. The test below therefore calls it before
// the old times are set, and again only after the times have been compared. A file the check made
// would show as an extra key.
std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) contents[entry.path().string()] = FileBytes(entry.path());
  return contents;
}

// Has a file ready for each step that reads one, so that as many reads as possible have a chance
// to move a time.
TEST(SetupCheck, WritesNothingAndLeavesEveryFilesTimes) {
  DoorRun run;
  WriteFile(run.Home("alias.Cfg"), "sysop\r\n");
  WriteFile(run.Home("Censor.Cfg"), "darn\r\n");
  WriteFile(run.Home("NoNote.Cfg"), std::string(7751, '\0'));
  WriteFile(run.Home("BRIMLET.DAT"), std::string(4109, '\0'));
  WriteFile(run.Home("Brimlet.log"), "an old line\r\n");
  // With this journal the door itself would mend the database at start-up. The check must leave
  // both files as they are.
  WriteFile(run.Home("BRIMLET.DAT-journal"), "a save cut short");
  // The configuration and drop file are written by hand and RunWith is told to write neither;
  // otherwise it would write them after the times were taken and the comparison would fail.
  const ConfigBytes config = run.config().ToBytes();
  WriteFile(run.Home("Brimlet.Cfg"), std::string(config.begin(), config.end()));
  WriteFile(run.Drop("DORINFO1.DEF"), run.dorinfo().Text());
  // Taken before the access times are set back, as this reads every file.
  const auto contents = Contents(run.home());
  // Access times older than the files' contents: a read that kept them would move them on.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(run.home())) {
    // The access time becomes a moment in 2001, older than the modification time, which UTIME_OMIT
    // leaves alone. On a file system mounted with relatime a read updates the access time only
    // when it is older like this, so with recent times a read could go unnoticed.
    const timespec old[2] = {{1000000000, 0}, {0, UTIME_OMIT}};
    utimensat(AT_FDCWD, entry.path().c_str(), old, 0);
  }
  const auto times = Times(run.home());
  EXPECT_EQ(run.RunWith(false, false, RunSetupCheck), 0) << run.Lines();
  // The times are compared first, because reading the contents on the next line could itself move
  // them.
  EXPECT_EQ(Times(run.home()), times);
  EXPECT_EQ(Contents(run.home()), contents);
}

// One set-up the door would refuse. The last two fields have defaults, so a case names them only
// when it must keep RunWith from writing a file.
struct ProblemCase {
  const char* name;
  std::function<void(DoorRun&)> setUp;
  const char* reason;   // what the last line gives as the first reason
  bool config = true;   // the test writes the default configuration
  bool dorinfo = true;  // ... and the default DORINFO1.DEF
};

void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class SetupCheckProblems : public testing::TestWithParam<ProblemCase> {};

// Checks that the exit code and the last line agree, and that the reason given is the one expected
// and not merely some refusal.
TEST_P(SetupCheckProblems, EachIsTheFirstReasonOnTheLastLine) {
  const ProblemCase& c = GetParam();
  DoorRun run;
  c.setUp(run);
  EXPECT_EQ(run.RunWith(c.config, c.dorinfo, RunSetupCheck), 1) << run.Lines();
  const std::string last = LastLine(run.Lines());
  // rfind with position 0 can match only at the start of the line, so this is a test of how the
  // line begins.
  EXPECT_EQ(last.rfind("The door would not serve this caller. First reason: ", 0), 0u) << last;
  const std::string reason = WithHome(c.reason, run.home());
  EXPECT_NE(last.find(reason), std::string::npos) << last;
  // What to do is never to throw the sysop's data away.
  EXPECT_EQ(run.Lines().find("delete"), std::string::npos) << run.Lines();
}

// Zero bytes will do, because a file of the wrong size is refused on its size before any field is
// looked at.
void WriteConfigBytes(DoorRun& run, std::size_t size) {
  WriteFile(run.Home("Brimlet.Cfg"), std::string(size, '\0'));
}

// --link=socket:999, a descriptor the door does not have.
void GiveALinkThatIsNoSocket(DoorRun& run) {
  // The kind is an inherited socket, so the check asks whether descriptor 999 is a connected one.
  // It is not, and the link is refused; a --link has no fallback as the drop file's socket has.
  plat::LinkSpec socket;
  socket.kind = plat::LinkKind::kSocket;
  socket.fd = 999;
  run.linkOption() = socket;
}

// Cases that write their own Brimlet.Cfg, or want none, pass false so that RunWith does not put
// the default one in its place; those that need their own drop files do the same with the second
// flag.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SetupCheckProblems,
    testing::Values(
        ProblemCase{"HomeMissing", [](DoorRun& r) { r.homeOption() = r.home() + "/nowhere"; },
                    "Home directory: "},
        ProblemCase{"NoConfiguration", [](DoorRun&) {},
                    "Brimlet.Cfg: not found in {home}: run brimset there to make it", false},
        ProblemCase{"OldConfiguration", [](DoorRun& r) { WriteConfigBytes(r, 435); },
                    "435 bytes: the version 0.50 form; run brimconv", false},
        ProblemCase{"ConfigurationOfAnotherSize", [](DoorRun& r) { WriteConfigBytes(r, 460); },
                    "460 bytes: not a configuration of this version", false},
        ProblemCase{"NoSuchDropDirectory",
                    [](DoorRun& r) { r.args() = {"/D:" + r.home() + "/Empty"}; },
                    "Drop file: /D:{home}/Empty: no such file or directory"},
        ProblemCase{"NoDropFileInTheDirectory", [](DoorRun&) {},
                    "Drop file: no drop file in {home}/drop: the door looks for DORINFO1.DEF (or "
                    "the only DORINFOx.DEF), DOOR32.SYS and DOOR.SYS there",
                    true, false},
        ProblemCase{"TwoNumberedDorinfosAndNoFirst",
                    [](DoorRun& r) {
                      // Neither file is number 1, so the door cannot choose. They are made in
                      // reverse order and with different capitals, while the expected list has
                      // DORINFO2.DEF first whatever the case of its name.
                      WriteFile(r.Drop("dorinfo3.def"), r.dorinfo().Text());
                      WriteFile(r.Drop("DORINFO2.DEF"), r.dorinfo().Text());
                    },
                    "{home}/drop holds 2 DORINFOx.DEF files (DORINFO2.DEF, dorinfo3.def) and no "
                    "DORINFO1.DEF: name one with /D:",
                    true, false},
        ProblemCase{"DropFileCut",
                    [](DoorRun& r) { WriteFile(r.Drop("Dorinfo1.def"), "ONE\r\nTWO\r\n"); },
                    "Drop file: {home}/drop/Dorinfo1.def is incomplete: it holds 2 lines; the "
                    "door needs all 12",
                    true, false},
        ProblemCase{"DropFileNumberThatIsNone", [](DoorRun& r) { r.dorinfo().security = "lots"; },
                    "Drop file: {home}/drop/DORINFO1.DEF: line 11 is 'lots', not a number"},
        ProblemCase{"PlainTextCaller", [](DoorRun& r) { r.dorinfo().graphics = "0"; },
                    "ANSI: the caller is plain text: the door serves ANSI callers only"},
        ProblemCase{"LockedUsersOfAnotherSize",
                    [](DoorRun& r) { WriteFile(r.Home("NoNote.Cfg"), std::string(7750, '\0')); },
                    "NoNote.Cfg: "},
        ProblemCase{"LogNotWritable",
                    [](DoorRun& r) { std::filesystem::create_directory(r.Home("Brimlet.log")); },
                    "Log: "},
        ProblemCase{"DatabaseOfAnotherSize",
                    [](DoorRun& r) { WriteFile(r.Home("brimlet.dat"), std::string(4110, '\0')); },
                    "Note database: {home}/brimlet.dat, 4110 bytes: not a whole number of notes "
                    "(4109 bytes each); move it aside"},
        ProblemCase{"LinkThatIsNoSocket", GiveALinkThatIsNoSocket, "Link: "},
        // The database is opened for reading and writing, as the door opens it.
        ProblemCase{"DatabaseThatIsReadOnly",
                    [](DoorRun& r) {
                      // Exactly one note long, so the size gives no reason to refuse and only the
                      // fault on the next line can be the cause.
                      WriteFile(r.Home("BRIMLET.DAT"), std::string(4109, '\0'));
                      r.pc().dos().InjectDiskFault({"BRIMLET.DAT", true});
                    },
                    ": Permission denied; make it readable and writable by the user the BBS "
                    "runs doors as"},
        ProblemCase{"BulletinsNotWritable",
                    [](DoorRun& r) { r.config().BulletinFile = "NOSUCHDIR/NEWS"; },
                    "Bulletins: {home}/NOSUCHDIR/NEWS.ans cannot be written: no such directory: "
                    "{home}/NOSUCHDIR"},
        // Where several things are wrong, the reason is the one the door meets first.
        ProblemCase{"LockedUsersBeforeAPlainTextCaller",
                    [](DoorRun& r) {
                      // Plain text alone would stop the door at the ANSI step. The locked users
                      // file is met earlier, so its reason must be the one on the last line.
                      r.dorinfo().graphics = "0";
                      WriteFile(r.Home("NoNote.Cfg"), "short");
                    },
                    "NoNote.Cfg: "},
        ProblemCase{"TheLinkBeforeTheLockedUsers",
                    [](DoorRun& r) {
                      // Two faults at once: the link is tested before the locked users, so the bad
                      // descriptor has to be named first.
                      GiveALinkThatIsNoSocket(r);
                      WriteFile(r.Home("NoNote.Cfg"), "short");
                    },
                    "Link: "},
        ProblemCase{"ConfigurationBeforeTheDropFile",
                    [](DoorRun& r) {
                      // The old configuration is met before the drop directory that does not
                      // exist. Both are reported, but only the first goes into the last line.
                      WriteConfigBytes(r, 435);
                      r.args() = {"/D:" + r.home() + "/empty"};
                    },
                    "Brimlet.Cfg: ", false}),
    [](const testing::TestParamInfo<ProblemCase>& param) { return std::string(param.param.name); });

}  // namespace

}  // namespace door
