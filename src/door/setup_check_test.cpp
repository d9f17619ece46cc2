#include "door/setup_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/door_test_util.h"

namespace {

using door_test::DoorRun;
using door_test::WriteFile;

// The check's last line.
std::string LastLine(const std::string& lines) {
  std::string text = lines;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.substr(text.find_last_of('\n') + 1);
}

TEST(SetupCheck, AGoodSetUpIsServedAndSaysWhatItFound) {
  DoorRun run;
  run.dorinfo().first = "JOHN";
  run.dorinfo().last = "o'REILLY";
  WriteFile(run.Home("alias.Cfg"), "sysop\r\nadmin\r\n");
  WriteFile(run.Home("NoNote.Cfg"), std::string(7751, '\0'));
  EXPECT_EQ(run.RunWith(true, true, RunSetupCheck), 0) << run.Lines();
  const std::string& lines = run.Lines();
  EXPECT_EQ(LastLine(lines), "The door would serve this caller.");
  for (const char* found : {
           "Brimlet.Cfg:    ",
           "461 bytes (version 0.60): board \"Noname BBS\", sysop \"System Operator\"",
           "DORINFO1.DEF (DORINFO1.DEF)",
           "\"John O'reilly\", security 100 (below the sysop's 64000), 45 minutes left, "
           "remote (COM1), ANSI",
           "Link:           standard input and output (the default)",
           "2 entries used",
           "0 of 23 slots used; the caller may leave notes",
           "Censor.Cfg:     missing: notes are not censored",
           "missing: the first note saved makes it",
       }) {
    EXPECT_NE(lines.find(found), std::string::npos) << found << "\n" << lines;
  }
}

TEST(SetupCheck, ADoor32SysNamedByTheDropParameterIsReadByItsFormat) {
  DoorRun run;
  const std::string door32 = run.Drop("DOOR32.SYS");
  WriteFile(door32, FileBytes(door_test::FixtureDir() + "/synchronet/remote/DOOR32.SYS"));
  run.args() = {"/D:" + door32};
  EXPECT_EQ(run.RunWith(true, false, RunSetupCheck), 0) << run.Lines();
  for (const char* found : {"DOOR32.SYS (DOOR32.SYS)", "\"John O'reilly\", security 50",
                            "BBS alias:      \"Ghost\", from the drop file"}) {
    EXPECT_NE(run.Lines().find(found), std::string::npos) << found << "\n" << run.Lines();
  }
}

// The link line tells the sysop what the drop file's link comes to: a caller it calls local
// served on the --link given, and a socket it names that is not there; and the caller a
// BBSDEV.DRP names at the sysop's level.
TEST(SetupCheck, SaysWhatTheDropFilesLinkAndLevelComeTo) {
  struct Case {
    const char* name;
    std::function<void(DoorRun&)> setUp;
    std::vector<std::string> found;
  };
  const std::vector<Case> cases = {
      {"a local caller on --link",
       [](DoorRun& r) {
         r.dorinfo().port = "COM0";
         r.linkOption() = plat::LinkSpec{};
       },
       {"Link:           the drop file says the caller is at this machine's keyboard; --link "
        "makes the caller a remote caller on it",
        "Link:           standard input and output (--link)", "remote (COM1)"}},
      {"a socket that is not there",
       [](DoorRun& r) {
         std::string file = FileBytes(door_test::FixtureDir() + "/mystic/remote/door32.sys");
         WriteFile(r.Drop("door32.sys"), "2\n987654\n" + file.substr(file.find("38400")));
         r.args() = {"/D:" + r.Drop("door32.sys")};
       },
       {"Link:           The drop file names the socket 987654, which is not an open connected "
        "socket of the door (Descriptor 987654 is not open); the caller is served on standard "
        "input and output instead",
        "Link:           standard input and output (the default)"}},
      {"BBSDEV.DRP of the sysop",
       [](DoorRun& r) {
         r.pc().dos().SetEnv("BBSDEV_DRP",
                             door_test::FixtureDir() + "/enigma/bbsdev-local/BBSDEV.DRP");
         r.config().SysopSecurity = 90;
       },
       {"BBSDEV.DRP (BBSDEV.DRP)", "\"Ghost\", security 90 (the sysop: at least 90)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRun run;
    c.setUp(run);
    EXPECT_EQ(run.RunWith(true, true, RunSetupCheck), 0) << run.Lines();
    for (const std::string& found : c.found)
      EXPECT_NE(run.Lines().find(found), std::string::npos) << found << "\n" << run.Lines();
  }
}

// The times of every file and directory under dir (stat only: reading would move them).
std::map<std::string, std::string> Times(const std::string& dir) {
  std::map<std::string, std::string> times;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    struct stat st;
    stat(entry.path().c_str(), &st);
    times[entry.path().string()] =
        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
        std::to_string(st.st_atim.tv_sec) + "." + std::to_string(st.st_atim.tv_nsec);
  }
  return times;
}

std::map<std::string, std::string> Contents(const std::string& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) contents[entry.path().string()] = FileBytes(entry.path());
  return contents;
}

TEST(SetupCheck, WritesNothingAndLeavesEveryFilesTimes) {
  DoorRun run;
  WriteFile(run.Home("alias.Cfg"), "sysop\r\n");
  WriteFile(run.Home("Censor.Cfg"), "darn\r\n");
  WriteFile(run.Home("NoNote.Cfg"), std::string(7751, '\0'));
  WriteFile(run.Home("BRIMLET.DAT"), std::string(4109, '\0'));
  WriteFile(run.Home("Brimlet.log"), "an old line\r\n");
  const ConfigBytes config = run.config().ToBytes();
  WriteFile(run.Home("Brimlet.Cfg"), std::string(config.begin(), config.end()));
  WriteFile(run.Drop("DORINFO1.DEF"), run.dorinfo().Text());
  const auto contents = Contents(run.home());
  // Access times older than the files' contents: a read that kept them would move them on.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(run.home())) {
    const timespec old[2] = {{1000000000, 0}, {0, UTIME_OMIT}};
    utimensat(AT_FDCWD, entry.path().c_str(), old, 0);
  }
  const auto times = Times(run.home());
  EXPECT_EQ(run.RunWith(false, false, RunSetupCheck), 0) << run.Lines();
  EXPECT_EQ(Times(run.home()), times);
  EXPECT_EQ(Contents(run.home()), contents);
}

struct ProblemCase {
  const char* name;
  std::function<void(DoorRun&)> setUp;
  const char* reason;   // what the last line gives as the first reason
  bool config = true;   // the test writes the default configuration
  bool dorinfo = true;  // ... and the default DORINFO1.DEF
};

void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class SetupCheckProblems : public testing::TestWithParam<ProblemCase> {};

TEST_P(SetupCheckProblems, EachIsTheFirstReasonOnTheLastLine) {
  const ProblemCase& c = GetParam();
  DoorRun run;
  c.setUp(run);
  EXPECT_EQ(run.RunWith(c.config, c.dorinfo, RunSetupCheck), 1) << run.Lines();
  const std::string last = LastLine(run.Lines());
  EXPECT_EQ(last.rfind("The door would not serve this caller. First reason: ", 0), 0u) << last;
  EXPECT_NE(last.find(c.reason), std::string::npos) << last;
}

void WriteConfigBytes(DoorRun& run, std::size_t size) {
  WriteFile(run.Home("Brimlet.Cfg"), std::string(size, '\0'));
}

// --link=socket:999, a descriptor the door does not have.
void GiveALinkThatIsNoSocket(DoorRun& run) {
  plat::LinkSpec socket;
  socket.kind = plat::LinkKind::kSocket;
  socket.fd = 999;
  run.linkOption() = socket;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SetupCheckProblems,
    testing::Values(
        ProblemCase{"HomeMissing", [](DoorRun& r) { r.homeOption() = r.home() + "/nowhere"; },
                    "Home directory: "},
        ProblemCase{"NoConfiguration", [](DoorRun&) {}, "Brimlet.Cfg: not found: run brimset",
                    false},
        ProblemCase{"OldConfiguration", [](DoorRun& r) { WriteConfigBytes(r, 435); },
                    "435 bytes: the version 0.50 form; run brimconv", false},
        ProblemCase{"ConfigurationOfAnotherSize", [](DoorRun& r) { WriteConfigBytes(r, 460); },
                    "460 bytes: not a configuration of this version", false},
        ProblemCase{"NoDropFile", [](DoorRun& r) { r.args() = {"/D:" + r.home() + "/empty"}; },
                    "Drop file: "},
        ProblemCase{"DropFileCut",
                    [](DoorRun& r) { WriteFile(r.Drop("DORINFO1.DEF"), "ONE\r\nTWO\r\n"); },
                    "Drop file: ", true, false},
        ProblemCase{"DropFileNumberThatIsNone", [](DoorRun& r) { r.dorinfo().security = "lots"; },
                    "Runtime error 106"},
        ProblemCase{"PlainTextCaller", [](DoorRun& r) { r.dorinfo().graphics = "0"; },
                    "the door serves ANSI callers only"},
        ProblemCase{"LockedUsersOfAnotherSize",
                    [](DoorRun& r) { WriteFile(r.Home("NoNote.Cfg"), std::string(7750, '\0')); },
                    "NoNote.Cfg: "},
        ProblemCase{"LogNotWritable",
                    [](DoorRun& r) { std::filesystem::create_directory(r.Home("Brimlet.log")); },
                    "Log: "},
        ProblemCase{"DatabaseOfAnotherSize",
                    [](DoorRun& r) { WriteFile(r.Home("BRIMLET.DAT"), std::string(4110, '\0')); },
                    "not a whole number of notes"},
        ProblemCase{"LinkThatIsNoSocket", GiveALinkThatIsNoSocket, "Link: "},
        ProblemCase{"BulletinsNotWritable",
                    [](DoorRun& r) { r.config().BulletinFile = "NOSUCHDIR/NEWS"; }, "Bulletins: "},
        // Where several things are wrong, the reason is the one the door meets first.
        ProblemCase{"LockedUsersBeforeAPlainTextCaller",
                    [](DoorRun& r) {
                      r.dorinfo().graphics = "0";
                      WriteFile(r.Home("NoNote.Cfg"), "short");
                    },
                    "NoNote.Cfg: "},
        ProblemCase{"TheLinkBeforeTheLockedUsers",
                    [](DoorRun& r) {
                      GiveALinkThatIsNoSocket(r);
                      WriteFile(r.Home("NoNote.Cfg"), "short");
                    },
                    "Link: "},
        ProblemCase{"ConfigurationBeforeTheDropFile",
                    [](DoorRun& r) {
                      WriteConfigBytes(r, 435);
                      r.args() = {"/D:" + r.home() + "/empty"};
                    },
                    "Brimlet.Cfg: ", false}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

}  // namespace
