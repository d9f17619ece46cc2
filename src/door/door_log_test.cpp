/*
 * Checks the activity log byte for byte in the file. The first test runs the whole door, once on a
 * new log and once on an existing one; the others start the log by hand through StartLogOf or its
 * like and call the log functions directly, for closing, a full disk, control bytes and several
 * nodes at once. The expected stamps, 09:30 <> 03-04-94, are those of the simulated clock, which
 * these tests do not move.
 */
#include "door/door_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/common_unit.h"
#include "common/program_units.h"
#include "door/door_state.h"
#include "platform/dos/errors.h"
#include "support/door_test_util.h"

namespace door {

using common::StartUnits;

namespace {

using door_test::DoorRun;

// The double and the single rule of code page 437, as wide as the log writes them.
const std::string kHeavy(79, '\xCD'), kLight(79, '\xC4');

TEST(DoorLog, FirstRunWritesTheHeadThenEveryRunItsStartLines) {
  DoorRun run;
  run.caller().When("Enter", "\r");
  run.caller().When("Read Current Message", "Q");
  ASSERT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Log(), " Brimlet Logfile created on 03-04-94 at 09:30\r\n" + kHeavy + "\r\n" +
                           kLight + "\r\n09:30 <> 03-04-94: John Doe ran Brimlet\r\n" +
                           "09:30 <> 03-04-94: John Doe exited Brimlet\r\n");

  DoorRun second;
  // Any content makes the size differ from 0, so StartLog adds its separator and start line but no
  // head.
  door_test::WriteFile(second.Home("Brimlet.log"), "earlier lines\r\n");
  second.caller().When("Enter", "\r");
  second.caller().When("Read Current Message", "L");
  second.keys().When("Hang Up (Y/N)", "Y");
  ASSERT_EQ(second.Run(), 0);
  EXPECT_EQ(second.Log(), "earlier lines\r\n" + kLight +
                              "\r\n09:30 <> 03-04-94: John Doe ran Brimlet\r\n" +
                              "09:30 <> 03-04-94: John Doe elected to hangup\r\n");
}

// The log of a caller of that name in the run's home directory, started by hand.
void StartLogOf(const DoorRun& run, const std::string& fullName) {
  StartUnits();
  ResetDoorState();
  // StartLog appends the file name directly, so the directory must end in a slash.
  DoorState.HomeDir = run.home() + "/";
  DoorState.FullName = fullName;
  StartLog();
}

TEST(DoorLog, LinesAreOnTheDiskAsTheyAreWrittenAndAfterClosingNothingMore) {
  DoorRun run;
  StartLogOf(run, "Ann");
  LogCallerLine(" browsed current note");
  // Read while the log is still open, so the line cannot owe its presence to the closing.
  EXPECT_NE(run.Log().find("09:30 <> 03-04-94: Ann browsed current note\r\n"), std::string::npos);
  CloseLog();
  // With the log closed LogLine returns without a word instead of failing.
  LogLine(": after the end");
  EXPECT_EQ(run.Log().find("after the end"), std::string::npos);
}

// A full disk takes a line whole or not at all, and the next line starts where the log ended.
TEST(DoorLog, ALineThatDoesNotFitIsNotWrittenAtAll) {
  DoorRun run;
  StartLogOf(run, "Ann");
  const std::string before = run.Log();
  // The line takes 45 bytes with its stamp and CR LF, so 20 bytes of room stop it part-way and
  // WriteWhole has to cut the log back.
  run.pc().dos().InjectDiskFault({.nameStart = "Brimlet.log", .room = 20});
  try {
    LogCallerLine(" browsed current note");
    ADD_FAILURE() << "the line was written";
  } catch (const plat::RunError& e) {
    EXPECT_EQ(e.code(), plat::kErrDiskWrite);
  }
  EXPECT_EQ(run.Log(), before);
  run.pc().dos().ClearDiskFaults();
  // The same open log goes on after the failure. Had a piece of the first line stayed, it would
  // stand before this one.
  LogCallerLine(" exited Brimlet");
  EXPECT_EQ(run.Log(), before + "09:30 <> 03-04-94: Ann exited Brimlet\r\n");
  CloseLog();
}

// Whoever reads the log on a terminal gets no control sequence from a caller's name or answers.
TEST(DoorLog, TextsLoseTheirControlBytes) {
  DoorRun run;
  // Only the control bytes go; the printable rest of a sequence, such as "]0;owned", stays as
  // harmless text.
  StartLogOf(run, "Ann\x1b]0;owned\x07 Lee\x7f");
  LogLines({": Alias chosen : \x1b]52;c;ZWNobyBoaQ==\x07Ghost\t", ": done"});
  CloseLog();
  EXPECT_NE(run.Log().find("\r\n09:30 <> 03-04-94: Ann]0;owned Lee ran Brimlet\r\n"
                           "09:30 <> 03-04-94: Alias chosen : ]52;c;ZWNobyBoaQ==Ghost\r\n"
                           "09:30 <> 03-04-94: done\r\n"),
            std::string::npos)
      << run.Log();
}

// Nodes sharing a home directory: one head only, and whole lines that never interleave.
TEST(DoorLog, NodesStartingAtOnceWriteOneHeadAndWholeLines) {
  DoorRun run;
  constexpr int kNodes = 8, kLines = 40;
  EXPECT_TRUE(door_test::RunNodes(kNodes, [&](int node) {
    StartUnits();
    ResetDoorState();
    DoorState.HomeDir = run.home() + "/";
    // The long run of x gives each line a far end to check: a line broken into by another node
    // would not end in the x's and its event.
    DoorState.FullName = "Node" + std::to_string(node) + std::string(150, 'x');
    StartLog();
    for (int i = 0; i < kLines; ++i) LogCallerLine(" line");
  }));
  std::string log = run.Log();
  std::size_t heads = 0;
  for (std::size_t at = log.find("Logfile created"); at != std::string::npos;
       at = log.find("Logfile created", at + 1))
    ++heads;
  EXPECT_EQ(heads, 1u);
  // Searching backwards from position 0 can match only there, so the head must open the file.
  EXPECT_EQ(log.rfind(" Brimlet Logfile created", 0), 0u);
  // Every line is one of the forms written, whole.
  std::size_t lines = 0, at = 0;
  while (at < log.size()) {
    std::size_t end = log.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    std::string line = log.substr(at, end - at);
    bool known = line == kHeavy || line == kLight ||
                 line.find("Logfile created") != std::string::npos ||
                 (line.rfind("09:30 <> 03-04-94: Node", 0) == 0 &&
                  (line.ends_with(std::string(150, 'x') + " line") ||
                   line.ends_with(std::string(150, 'x') + " ran Brimlet")));
    EXPECT_TRUE(known) << line;
    ++lines;
    at = end + 2;
  }
  // Two head lines, and for each node a separator, a "ran" line and its 40 events: 2 + 8 * 42 =
  // 338.
  EXPECT_EQ(lines, 2u + kNodes * (2u + kLines));
}

}  // namespace

}  // namespace door
