#include "door/call_lines.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door/door_main.h"
#include "sim/sim_platform.h"
#include "support/door_test_util.h"

namespace door {

namespace {

using door_test::DoorRun;

// Each way a call ends leaves its two lines in the machine's log: who called and how, then how
// it ended and how long it lasted. A call that ends before its link is open gets a first line
// all the same, with what was known.
TEST(CallLines, EveryWayACallEndsWritesItsTwoLines) {
  const std::string onLine =
      "call start, node 1: caller John Doe, link stdio, character set CP437, ";
  const std::string early = "call start, node 1: caller John Doe, ended before the link was open";
  const struct Case {
    const char* name;
    void (*script)(DoorRun&);
    std::string start, end;  // the end without its length
    bool writeConfig = true;
  } cases[] = {
      {"quit", [](DoorRun& run) { run.QuitAtTheMenu(false); }, onLine + "45 minutes left",
       "call end, node 1: caller John Doe, quit, no note saved"},
      {"a note saved",
       [](DoorRun& run) {
         run.keys().When("To Continue: ", "\r");
         run.keys().When("Make A Selection", "E");
         run.keys().When("[01]-> ", "hello\r\r");
         run.keys().When("(E)dit Line: ", "Y");
         run.keys().When("pick an alias", "N");
         run.keys().When("Make A Selection", "Q");
       },
       onLine + "45 minutes left", "call end, node 1: caller John Doe, quit, 1 note saved"},
      {"log off",
       [](DoorRun& run) {
         run.keys().When("To Continue: ", "\r");
         run.keys().When("Make A Selection", "L");
         run.keys().When("Hang Up (Y/N)", "Y");
       },
       onLine + "45 minutes left", "call end, node 1: caller John Doe, log off, no note saved"},
      {"carrier lost", [](DoorRun& run) { run.caller().DropCarrierWhen("Enter"); },
       onLine + "45 minutes left", "call end, node 1: caller John Doe, carrier lost, no note saved"},
      {"no time left", [](DoorRun& run) { run.dorinfo().minutes = "0"; },
       onLine + "0 minutes left", "call end, node 1: caller John Doe, time expired, no note saved"},
      {"not an ANSI caller", [](DoorRun& run) { run.dorinfo().graphics = "0"; }, early,
       "call end, node 1: caller John Doe, refused: not an ANSI caller, no note saved"},
      {"no configuration", [](DoorRun&) {},
       "call start, node ?: caller unknown, ended before the link was open",
       "call end, node ?: caller unknown, refused: no Brimlet.Cfg, no note saved", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRun run;
    c.script(run);
    run.Run(c.writeConfig);
    const std::vector<std::string>& lines = run.pc().SystemLogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.start);
    const std::size_t lasted = lines[1].rfind(", lasted ");
    ASSERT_NE(lasted, std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].substr(0, lasted), c.end);
    EXPECT_EQ(lines[1].back(), 's');
    EXPECT_EQ(run.pc().SystemLogIdent(), "brimlet");
    EXPECT_EQ(run.pc().SystemLogFacility(), plat::SyslogFacility::kUser);
  }
}

// A run-time error ends the call with its report; the call's length is the virtual clock's.
TEST(CallLines, ARunTimeErrorIsSaidWithItsFileAndTheCallsLength) {
  DoorRun run;
  std::filesystem::create_directory(run.Home("Brimlet.log"));  // the log cannot be opened
  EXPECT_NE(run.Run(), 0);
  const std::vector<std::string>& lines = run.pc().SystemLogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("Runtime error"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("Brimlet.log"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(", lasted 1 s"), std::string::npos) << lines[1];  // the banner's pause
}

// A character set the caller's client accepted in the middle of the call is in its end line, so
// that the sysop learns of it even where the local screen, the caller's copy, could not say it.
TEST(CallLines, ACharacterSetAcceptedLateIsInTheEndLine) {
  sim::SimPlatform pc;
  StartCallLines(plat::SyslogFacility::kUser);
  WriteCallStartLine("telnet:3", "CP437 (auto)");
  CallEnding("quit");
  CallCharsetLate("UTF-8");
  WriteCallEndLine(0, "");
  const std::vector<std::string>& lines = pc.SystemLogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(", quit, character set UTF-8 (late), no note saved, lasted "),
            std::string::npos)
      << lines[1];
}

TEST(CallLines, TheFacilityIsTheSysops) {
  DoorRun run;
  run.syslogFacilityOption() = plat::SyslogFacility::kLocal5;
  run.QuitAtTheMenu(false);
  run.Run();
  EXPECT_EQ(run.pc().SystemLogFacility(), plat::SyslogFacility::kLocal5);
  EXPECT_EQ(run.pc().SystemLogLines().size(), 2u);
}

}  // namespace

}  // namespace door
