// The status bar, the minute count-down and the carrier check, on a door started by hand.
#include <gtest/gtest.h>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/program_units.h"
#include "door/carrier_check.h"
#include "door/check_minute.h"
#include "door/door_state.h"
#include "door/status_bar.h"
#include "driver/driver.h"
#include "formats/note_record.h"
#include "support/door_test_util.h"

namespace door {

using formats::DefaultConfigRecord;
using formats::NewNoteRecord;
using formats::NoteBytes;

using driver::EmuAnsi;
using driver::OpenLink;
using driver::PositionCursor;

using common::Config;
using common::StartUnits;

namespace {

using door_test::DoorRun;

// Sets by hand the part of the global door state that the start-up would fill, so a test can call
// one check directly. The state outlives a test, hence the reset before each one.
class DoorChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDoorState();
    StartUnits();
    Config = DefaultConfigRecord("Brimlet", "0.60", "test");
    DoorStateRecord& d = DoorState;
    d.FullName = "John Doe";
    d.PortNumber = 1;
    d.ConnectRate = 38400;
    d.MinutesLeft = 45;
    // Agrees with the simulated clock's start, so a CheckMinute before the clock is moved sees no
    // change.
    d.LastMinute = "09:30";
    run_.caller();
    OpenLink(1, 38400, 38400, "John Doe", "John Doe", 45, EmuAnsi, 0);
  }
  plat::Screen& Screen() { return run_.pc().screen(); }
  std::string Bar() { return Screen().RowText(25); }
  DoorRun run_;
};

// Compares all 80 columns of row 25 with a bar built by overlaying texts on blanks, then
// spot-checks the colours.
TEST_F(DoorChecks, StatusBarLayout) {
  struct Case {
    bool exitInfo;
    std::string alias;
    bool mayEnter;
    int port;
    int minutes;
    std::string bar;
  };
  // Columns count from 1, as on the screen. The text overwrites what is there, so the row keeps
  // its length and a later overlay wins: "Ghost  John Doe" at column 2 replaces the base's "John
  // Doe".
  auto at = [](std::string bar, int col, const std::string& text) {
    bar.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    return bar;
  };
  // 79 columns of bar and the one after it, which the bar must not touch.
  std::string blank(79, ' ');
  blank += ' ';
  std::string base = at(at(at(blank, 2, "John Doe"), 56, "ANSi"), 71, "TL=");
  // Without exit info the alias is left out. With it, two blanks separate alias and name even when
  // the alias is empty, which moves "John Doe" to column 4. The 35-letter alias fills columns 2 to
  // 36 and the name 39 to 46, still short of "Locked" at 49. Port 0 shows "Local" in place of the
  // rate.
  const std::vector<Case> cases = {
      {false, "", true, 1, 7, at(at(base, 61, "38400"), 74, "00007")},
      {true, "Ghost", false, 0, 45,
       at(at(at(at(base, 2, "Ghost  John Doe"), 49, "Locked"), 61, "Local"), 74, "00045")},
      {true, "", true, 1, 12345, at(at(at(base, 2, "  John Doe"), 61, "38400"), 74, "12345")},
      {true, std::string(35, 'A'), true, 1, 1,
       at(at(at(at(base, 2, std::string(35, 'A') + "  John Doe"), 56, "ANSi"), 61, "38400"), 74,
          "00001")},
  };
  for (const Case& c : cases) {
    DoorState.HaveExitInfo = c.exitInfo;
    DoorState.BbsAlias = c.alias;
    DoorState.MayEnterNote = c.mayEnter;
    DoorState.PortNumber = static_cast<int16_t>(c.port);
    DoorState.MinutesLeft = static_cast<int16_t>(c.minutes);
    ClearWithStatusBar();
    EXPECT_EQ(Bar(), c.bar);
    EXPECT_EQ(Screen().AttrAt(80, 25), 0x0F) << "column 80 is left alone";
    EXPECT_EQ(Screen().AttrAt(1, 25), 0x1F);
    EXPECT_EQ(Screen().AttrAt(56, 25), 0x19);
    EXPECT_EQ(Screen().AttrAt(71, 25), 0x1F);
    EXPECT_EQ(Screen().AttrAt(73, 25), 0x19);
    if (!c.mayEnter) {
      // 137 is 0x89, so with the bar's background bits the attribute is 0x99, whose top bit is
      // blink.
      EXPECT_EQ(Screen().AttrAt(49, 25), 137 | 0x10);
    }
    EXPECT_EQ(Screen().CursorCol(), 1);
    EXPECT_EQ(Screen().CursorRow(), 1);
  }
  // A name long enough to run past the bar is cut at column 79 rather than scroll the screen.
  DoorState.FullName = std::string(90, 'n');
  // Without an alias the name starts at column 2, so 78 of its 90 letters fit up to column 79. Row
  // 24 must stay blank: a scroll would have moved the bar up into it.
  DoorState.HaveExitInfo = false;
  ClearWithStatusBar();
  EXPECT_EQ(Screen().RowText(24), std::string(80, ' '));
  EXPECT_EQ(Screen().CharAt(79, 25), 'n');
  EXPECT_EQ(Screen().CharAt(80, 25), ' ');
}

TEST_F(DoorChecks, CheckMinuteCountsOnlyWhenTheMinuteChanged) {
  ClearWithStatusBar();
  // A place away from the bar, to see below that repainting the minutes puts the cursor back.
  PositionCursor(10, 5);
  CheckMinute();  // the same minute: nothing
  EXPECT_EQ(DoorState.MinutesLeft, 45);
  run_.pc().simClock().Advance(60 * 1000);
  CheckMinute();
  EXPECT_EQ(DoorState.MinutesLeft, 44);
  EXPECT_EQ(DoorState.LastMinute, "09:31");
  // substr counts from 0, so index 73 is column 74, the first of the five digits after "TL=".
  EXPECT_EQ(Screen().RowText(25).substr(73, 5), "00044");
  EXPECT_EQ(Screen().AttrAt(74, 25), 0x1F);
  EXPECT_EQ(Screen().CursorCol(), 10);
  EXPECT_EQ(Screen().CursorRow(), 5);
  EXPECT_EQ(Screen().TextAttr() & 0x0F, Config.ColorMessageText);
  // Minutes that passed without a wait are counted one at a time.
  run_.pc().simClock().Advance(5 * 60 * 1000);
  // Of the five minutes gone by, the first call takes one (44 to 43) and notes the new time; the
  // second finds the minute unchanged and takes none.
  CheckMinute();
  CheckMinute();
  EXPECT_EQ(DoorState.MinutesLeft, 43);
}

TEST_F(DoorChecks, TheLastMinuteEndsTheCall) {
  DoorState.MinutesLeft = 1;
  run_.caller().ClearSent();
  run_.pc().simClock().Advance(60 * 1000);
  // Simulated time, read before the call to measure how long the door pauses on its way out.
  int64_t before = run_.pc().simClock().MonotonicMs();
  // The door ends by throwing ProgramExit, so a plain return from CheckMinute is the failure.
  try {
    CheckMinute();
    FAIL() << "the door went on";
  } catch (const plat::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  const std::string& sent = run_.caller().Sent();
  EXPECT_NE(sent.find("\r\n\r\n\x1b[1;33;40mTime Expired.\x1b[2J"), std::string::npos) << sent;
  EXPECT_GE(run_.pc().simClock().MonotonicMs() - before, 2000);
}

// The carrier is dropped once and checked twice: port 0 must return as if nothing had happened,
// port 1 must end the program with exit code 0 and a blank first row.
TEST_F(DoorChecks, CheckCarrier) {
  DoorState.PortNumber = 0;
  run_.caller().DropCarrier();
  CheckCarrier();  // a local caller never loses the carrier
  DoorState.PortNumber = 1;
  try {
    CheckCarrier();
    FAIL() << "the door went on";
  } catch (const plat::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(Screen().RowText(1), std::string(80, ' '));
}

// A caller with one minute left meets the first minute change at the title screen.
TEST(DoorTime, OneMinuteLeftExpiresAtTheFirstMinuteChange) {
  DoorRun run;
  run.dorinfo().minutes = "1";
  // One second before 09:31, so the single minute left is used up almost at once.
  run.pc().simClock().Set({1994, 3, 4, 9, 30, 59, 0});
  ASSERT_EQ(run.Run(), 0);
  std::string text = door_test::WithoutAnsi(run.caller().Sent());
  EXPECT_NE(text.find("To Continue: \r\n\r\nTime Expired."), std::string::npos) << text;
}

// A caller who types nothing at a wait still runs out of time: the minutes are counted down
// while the door waits, not only before each key, and the bar shows them going.
TEST(DoorTime, AnIdleCallerRunsOutOfTimeAtEveryWait) {
  struct Case {
    const char* wait;
    std::vector<std::pair<std::string, std::string>> keys;  // screen text, keys
    std::string prompt;                                     // the last thing before the wait
  };
  // Each case types just enough to reach its wait and then nothing more. The expiry text must
  // follow that wait's prompt directly, which proves that the time ran out there and not at an
  // earlier wait.
  const std::vector<Case> cases = {
      {"title screen", {}, "To Continue: "},
      {"menu", {{"To Continue", "\r"}}, "Make A Selection: "},
      {"hang-up question", {{"To Continue", "\r"}, {"Make A Selection", "L"}}, "Hang Up (Y/N) : "},
      {"note display", {{"To Continue", "\r"}, {"Make A Selection", "R"}}, "to continue: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    DoorRun run;
    run.dorinfo().minutes = "3";
    run.config().AllowDisconnect = true;
    // Puts a note in the home directory, so that R has one to display.
    NoteBytes note = NewNoteRecord("Brimlet", "0.60").ToBytes();
    door_test::WriteFile(run.Home("BRIMLET.DAT"), std::string(note.begin(), note.end()));
    for (const auto& [screen, keys] : c.keys) run.keys().When(screen, keys);
    // Far beyond the three minutes the caller has, so this limit matters only if the count-down
    // fails to end the call.
    run.pc().SetTimeLimitMs(30 * 60 * 1000);
    ASSERT_EQ(run.Run(), 0) << run.Report();
    std::string text = door_test::WithoutAnsi(run.caller().Sent());
    EXPECT_NE(text.find(c.prompt + "\r\n\r\nTime Expired."), std::string::npos) << text;
    // Three minutes left must be gone within four on the simulated clock.
    EXPECT_LE(run.pc().simClock().MonotonicMs(), 4 * 60 * 1000);
    EXPECT_EQ(DoorState.MinutesLeft, 0);
  }
}

}  // namespace

}  // namespace door
