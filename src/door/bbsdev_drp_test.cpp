/*
 * Tests the reading of BBSDEV.DRP at three depths: parsed fields, the choice among several drop
 * files, and whole runs of the door. The helpers build a file's bytes in memory from a fixture,
 * changing one line where a case needs it, and Read parses them against the fixed time
 * kFixtureNow, so the minutes expected do not depend on the day of the run. The later tests skip
 * Read and hand the file to the door through the BBSDEV_DRP variable or a /D: argument.
 */
#include "door/bbsdev_drp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/door_state.h"
#include "door/drop_choice.h"
#include "support/door_test_util.h"

namespace door {

namespace {

using door_test::DoorRun;
using door_test::FixtureDir;
using door_test::WriteFile;

// 2025-01-15 19:30 UTC, three quarters of an hour before bbsdev-timed's 15:15 at UTC-5.
constexpr int64_t kFixtureNow = 1736969400;

// The fixtures must keep their CR LF line ends: WithLine and the cases that cut or strip lines
// search for them.
std::string Fixture(const std::string& folder) {
  return FileBytes(FixtureDir() + "/enigma/" + folder + "/BBSDEV.DRP");
}

// The fixture bbsdev-stdio with line n (from 1) replaced.
std::string WithLine(int n, const std::string& text) {
  std::string file = Fixture("bbsdev-stdio");
  std::size_t from = 0;
  // Each pass steps over one line end: for n = 2 the first one is found at 3, after "1.0", so from
  // becomes 5. For n = 1 from stays 0.
  for (int line = 1; line < n; ++line) from = file.find("\r\n", from) + 2;
  file.replace(from, file.find("\r\n", from) - from, text);
  return file;
}

// Even an unusable file must give a value, since the reason travels in its Unusable field. If none
// comes, the test fails but goes on with empty fields instead of reading an empty optional.
DropFields Read(DoorRun& run, const std::string& bytes) {
  WriteFile(run.Drop("BBSDEV.DRP"), bytes);
  std::optional<DropFields> f = ReadBbsdev(run.Drop("BBSDEV.DRP"), kFixtureNow);
  EXPECT_TRUE(f.has_value());
  return f.value_or(DropFields{});
}

// The fixtures as boards write them, read as the other drop files are: the alias is the caller's
// name and the BBS alias, and local is COM0.
TEST(BbsdevDrp, EachFixtureFillsTheCallersFields) {
  struct Case {
    const char* folder;
    const char* port;
    std::optional<int> socket;
    // Text, as MinutesLine is; 32767 is also the ceiling for a limit far away, as the 2030 case in
    // the next test shows.
    const char* minutes;
    DropFields::NamedLevel level;
    uint16_t security;
    plat::CallerCharset charset;
  };
  using Level = DropFields::NamedLevel;
  const std::vector<Case> cases = {
      {"bbsdev-stdio", "COM1", std::nullopt, "32767", Level::kNone, 30,
       plat::CallerCharset::kCp437},
      {"bbsdev-local", "COM0", std::nullopt, "32767", Level::kSysop, 0,
       plat::CallerCharset::kCp437},
      {"bbsdev-timed", "COM1", std::nullopt, "45", Level::kNone, 30, plat::CallerCharset::kUtf8},
      {"bbsdev-socket", "COM1", 9, "32767", Level::kNone, 30, plat::CallerCharset::kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    DoorRun run;
    DropFields f = Read(run, Fixture(c.folder));
    EXPECT_EQ(f.Unusable.value_or(""), "");
    EXPECT_EQ(f.PortLine, c.port);
    EXPECT_EQ(f.SocketHandle, c.socket);
    EXPECT_EQ(f.FirstName, "Ghost");
    EXPECT_EQ(f.LastName, "");
    EXPECT_EQ(f.Alias, "Ghost");
    EXPECT_TRUE(f.NamesAsGiven);
    EXPECT_EQ(f.GraphicsMode, 1);
    EXPECT_EQ(f.MinutesLine, c.minutes);
    EXPECT_EQ(f.Level, c.level);
    EXPECT_EQ(f.SecurityLevel, c.security);
    EXPECT_EQ(f.Charset, c.charset);
    EXPECT_FALSE(f.OtherLink.has_value());
    EXPECT_EQ(f.Node, 1);
  }
}

// What else a board may write and the door can use.
TEST(BbsdevDrp, ReadsEveryFormOfAFieldItCanUse) {
  DoorRun run;
  std::string lf = Fixture("bbsdev-stdio");
  // Drops the CR of each pair, which leaves bare LF line ends; the reader has to find the same
  // fields.
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  EXPECT_EQ(Read(run, lf).Alias, "Ghost");

  // The name is split at its first space, and U+00EB, two bytes in UTF-8, becomes the single code
  // page 437 byte 0x89.
  DropFields zoe = Read(run, WithLine(4, "Zo\xC3\xAB van Dyke"));
  EXPECT_EQ(zoe.FirstName, "Zo\x89");
  EXPECT_EQ(zoe.LastName, "van Dyke");

  // With 64000 as the sysop's level, a cosysop gets one less, and a number in the file stands as
  // it is.
  EXPECT_EQ(LevelOf(Read(run, WithLine(17, "sysop")), 64000), 64000);
  EXPECT_EQ(LevelOf(Read(run, WithLine(17, "cosysop")), 64000), 63999);
  EXPECT_EQ(LevelOf(Read(run, WithLine(17, "255")), 64000), 255);
  EXPECT_EQ(Read(run, WithLine(8, "N")).GraphicsMode, 0);
  EXPECT_EQ(Read(run, WithLine(12, "cp437")).Charset, plat::CallerCharset::kCp437);
  EXPECT_EQ(Read(run, WithLine(12, "utf-8")).Charset, plat::CallerCharset::kUtf8);
  // From 19:30:00 to 20:15:59 is 2759 seconds, which counts as 45 full minutes; the part of a
  // minute left over is dropped.
  EXPECT_EQ(Read(run, WithLine(11, "2025-01-15T20:15:59Z")).MinutesLine, "45");
  EXPECT_EQ(Read(run, WithLine(11, "2025-01-15T19:00:00Z")).MinutesLine, "0");
  // About 2.6 million minutes away, cut to 32767, the largest signed 16-bit value.
  EXPECT_EQ(Read(run, WithLine(11, "2030-01-01T00:00:00Z")).MinutesLine, "32767");
  // Not a fault of the file: the type is kept, and ChooseCaller decides whether the caller can be
  // served.
  EXPECT_EQ(Read(run, WithLine(2, "serial")).OtherLink, "serial");
}

// One line for what the door cannot use, naming the line and what it found; nothing is guessed.
TEST(BbsdevDrp, AFieldTheDoorCannotUseMakesTheFileUnusable) {
  const std::string version = ": the door reads BBSDEV.DRP of version 1.0 only";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {WithLine(1, "2.0"), "line 1 is \"2.0\"" + version},
      {"\xEF\xBB\xBF" + Fixture("bbsdev-stdio"), "line 1 is \"?1.0\"" + version},
      {"", "it is empty" + version},
      {WithLine(19, "N\r\nextra"), "it holds more than 19 lines; version 1.0 has exactly 19"},
      {Fixture("bbsdev-stdio") + "\r\n", "it holds more than 19 lines; version 1.0 has exactly 19"},
      {Fixture("bbsdev-stdio").substr(0, Fixture("bbsdev-stdio").rfind("N\r\n")),
       "it holds 18 lines; version 1.0 has exactly 19"},
      {WithLine(2, ""), "line 2 is \"\", not local, stdio, socket or a serial line's type"},
      {WithLine(2, "tty\x1B[2J"),
       "line 2 is \"tty?[2J\", not local, stdio, socket or a serial line's type"},
      {WithLine(2, "socket"), "line 3 is \"\", not the socket's descriptor number"},
      {WithLine(4, ""), "line 4 (the caller's alias) is empty"},
      {WithLine(4, "Gh\xFFost"), "line 4 (the caller's alias) is not UTF-8"},
      {WithLine(4, "Gh\xC3"), "line 4 (the caller's alias) is not UTF-8"},
      {WithLine(4, "Ghost \xF0\x9F\x8E\xB8"),
       "line 4 (the caller's alias) holds U+1F3B8, a character code page 437 does not have"},
      {WithLine(8, "yes"), "line 8 is \"yes\", not Y or N (ANSI)"},
      {WithLine(11, "2025-01-15 15:15"),
       "line 11 is \"2025-01-15 15:15\", not a time as 2025-01-15T15:15:00-05:00 or empty (no "
       "limit)"},
      {WithLine(12, "ISO-8859-1"),
       "line 12 is \"ISO-8859-1\", a character set the door does not speak (IBM437 or UTF-8)"},
      {WithLine(17, "admin"),
       "line 17 is \"admin\", not sysop, cosysop or a level from 0 to 65535"},
      {WithLine(17, "70000"),
       "line 17 is \"70000\", not sysop, cosysop or a level from 0 to 65535"},
      {WithLine(17, "\x1B[2J"),
       "line 17 is \"?[2J\", not sysop, cosysop or a level from 0 to 65535"},
  };
  for (const auto& [bytes, why] : cases) {
    SCOPED_TRACE(why);
    DoorRun run;
    // The text "(usable)" matches no expected reason, so a file wrongly accepted fails here and
    // says so.
    EXPECT_EQ(Read(run, bytes).Unusable.value_or("(usable)"), why);
  }
}

// The result is in UTC seconds since 1970, and nothing comes back for text that is not wholly a
// valid time.
TEST(BbsdevDrp, ReadsTheTimesOfRfc3339) {
  // The first four spell one moment: 15:15 at -05:00 is 20:15 UTC, and so is 21:15 at +01:00; a
  // fraction of a second is dropped. 29 February passes for the leap year 2024 and fails for 2025.
  // A missing zone, an offset without its colon, a trailing space or a dot without digits is
  // refused.
  const std::vector<std::pair<std::string, std::optional<int64_t>>> cases = {
      {"2025-01-15T15:15:00-05:00", 1736972100},  {"2025-01-15T20:15:00Z", 1736972100},
      {"2025-01-15t20:15:00.250z", 1736972100},   {"2025-01-15 21:15:00+01:00", 1736972100},
      {"2024-02-29T00:00:00Z", 1709164800},       {"1970-01-01T00:00:00Z", 0},
      {"2025-02-29T00:00:00Z", std::nullopt},     {"2025-13-01T00:00:00Z", std::nullopt},
      {"2025-01-15T24:00:00Z", std::nullopt},     {"2025-01-15T20:15:00", std::nullopt},
      {"2025-01-15T20:15:00+0500", std::nullopt}, {"2025-01-15T20:15:00Z ", std::nullopt},
      {"2025-01-15T20:15:00.Z", std::nullopt},    {"tomorrow", std::nullopt},
  };
  for (const auto& [text, seconds] : cases) EXPECT_EQ(Rfc3339Seconds(text), seconds) << text;
}

// BBSDEV_DRP names the file by its absolute path: a file named with /D: comes first, the files of
// a drop directory after it.
TEST(BbsdevDrp, TheFileTheEnvironmentNamesComesAfterANamedFileAndBeforeTheDirectory) {
  struct Case {
    const char* name;
    const char* variable;  // "{file}" for the fixture's path in the drop directory
    bool namedFile;        // /D: names DORINFO1.DEF, not the directory
    std::optional<DropFormat> format;
    const char* refusal;  // "" when the door can start
  };
  // The last two rows hold the rule that a variable that is set but wrong refuses the caller:
  // there is no fallback to the DORINFO1.DEF lying in the directory.
  const std::vector<Case> cases = {
      {"before the directory's DORINFO1.DEF", "{file}", false, DropFormat::kBbsdev, ""},
      {"after a file /D: names", "{file}", true, DropFormat::kDorinfo, ""},
      {"empty: not set", "", false, DropFormat::kDorinfo, ""},
      {"a relative path", "BBSDEV.DRP", false, std::nullopt,
       "\xFA BBSDEV_DRP holds \"BBSDEV.DRP\", not the absolute path of a BBSDEV.DRP \xFA"},
      {"a file that is not there", "/nonexistent/BBSDEV.DRP", false, std::nullopt,
       "\xFA /nonexistent/BBSDEV.DRP (named by BBSDEV_DRP) file can't be found \xFA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRun run;
    // Both files are there in each case, so the choice shows precedence and not which file happens
    // to exist.
    WriteFile(run.Drop("DORINFO1.DEF"), run.dorinfo().Text());
    WriteFile(run.Drop("BBSDEV.DRP"), Fixture("bbsdev-stdio"));
    std::string variable = c.variable;
    if (variable == "{file}") variable = run.Drop("BBSDEV.DRP");
    run.pc().dos().SetEnv(kBbsdevVariable, variable);
    if (c.namedFile) run.args() = {"/D:" + run.Drop("DORINFO1.DEF")};
    CallerChoice choice = ChooseCaller(run.args(), std::nullopt);
    EXPECT_EQ(choice.file.format, c.format);
    EXPECT_EQ(choice.refusal.empty() ? "" : choice.refusal.front(), c.refusal);
    if (c.format == DropFormat::kBbsdev) {
      EXPECT_EQ(choice.file.path, run.Drop("BBSDEV.DRP"));
      EXPECT_EQ(choice.dropDir, run.Drop(""));
    }
  }
}

// A link the file names and the door cannot open itself (a serial line) needs the sysop's --link;
// the refusal says so. With --link the caller is served there.
TEST(BbsdevDrp, ASerialLinkIsServedOnlyThroughTheSysopsLink) {
  DoorRun run;
  WriteFile(run.Drop("BBSDEV.DRP"), WithLine(2, "serial"));
  run.args() = {"/D:" + run.Drop("BBSDEV.DRP")};
  CallerChoice refused = ChooseCaller(run.args(), std::nullopt);
  EXPECT_EQ(refused.file.format, DropFormat::kBbsdev);
  ASSERT_EQ(refused.refusal.size(), 1u);
  EXPECT_EQ(refused.refusal.front(),
            "\xFA " + refused.file.path +
                ": line 2 is \"serial\", a link the door cannot open from the drop file; name it "
                "with --link (a serial line: --link=tty:DEVICE) \xFA");
  plat::LinkSpec tty;
  tty.kind = plat::LinkKind::kTty;
  tty.device = "/dev/ttyS0";
  CallerChoice served = ChooseCaller(run.args(), tty);
  EXPECT_TRUE(served.refusal.empty());
  EXPECT_EQ(served.link.served.kind, plat::LinkKind::kTty);
  EXPECT_FALSE(served.link.local);
}

// The door from start to end on the fixtures: the sysop at the console gets the sysop's level
// from Brimlet.Cfg; a caller without ANSI is refused, logged and told; a file the door cannot use
// is refused with its one line.
TEST(BbsdevDrp, StartsTheDoorFromEachFixture) {
  {
    DoorRun run;
    std::filesystem::copy_file(FixtureDir() + "/enigma/bbsdev-local/BBSDEV.DRP",
                               run.Drop("BBSDEV.DRP"));
    run.pc().dos().SetEnv(kBbsdevVariable, run.Drop("BBSDEV.DRP"));
    // The file names only the sysop, without a number, so the 90 expected below comes from this
    // setting.
    run.config().SysopSecurity = 90;
    run.QuitAtTheMenu(true);
    EXPECT_EQ(run.Run(true, false), 0) << run.Report() << run.Screen();
    EXPECT_EQ(DoorState.FullName, "Ghost");
    EXPECT_EQ(DoorState.PortNumber, 0);
    EXPECT_EQ(DoorState.SecurityLevel, 90);
    EXPECT_EQ(DoorState.MinutesLeft, 32767);
    EXPECT_EQ(DoorState.BbsAlias, "Ghost");
  }
  {
    DoorRun run;
    WriteFile(run.Drop("BBSDEV.DRP"), WithLine(8, "N"));
    run.pc().dos().SetEnv(kBbsdevVariable, run.Drop("BBSDEV.DRP"));
    EXPECT_EQ(run.Run(true, false), 0) << run.Report();
    EXPECT_NE(run.Lines().find("\xFA Sorry, Brimlet can only be accessed by ANSi Users \xFA"),
              std::string::npos)
        << run.Lines();
    EXPECT_NE(run.Log().find(": Ghost ran Brimlet\r\n"), std::string::npos) << run.Log();
    // Compared whole: the caller gets this sentence without the local frame and nothing else.
    EXPECT_EQ(run.caller().Sent(), "Sorry, Brimlet can only be accessed by ANSi Users\r\n");
  }
  {
    DoorRun run;
    WriteFile(run.Drop("BBSDEV.DRP"), WithLine(1, "1.1"));
    run.pc().dos().SetEnv(kBbsdevVariable, run.Drop("BBSDEV.DRP"));
    EXPECT_EQ(run.Run(true, false), 0) << run.Report();
    EXPECT_NE(run.Lines().find("\xFA " + run.Drop("BBSDEV.DRP") +
                               ": line 1 is \"1.1\": the door "
                               "reads BBSDEV.DRP of version 1.0 only \xFA"),
              std::string::npos)
        << run.Lines();
    // Unlike the caller without ANSI, this one is sent nothing; the reason is in the local lines.
    EXPECT_EQ(run.caller().Sent(), "");
  }
}

}  // namespace

}  // namespace door
