/*
 * Runs GetKey, InputLine and TimeLeftText on a simulated platform, with keys typed at the local
 * keyboard or over the link. Waiting moves the simulated clock, so limits of several minutes can
 * be checked exactly. What the caller receives is read from link().Sent(), and what the sysop sees
 * from the cells of the status row. Where supervision ends the program, ExitCodeOf gives the exit
 * code and the test goes on.
 */
#include "support/driver_test_fixture.h"

namespace driver {

namespace {

class InputPathTest : public DriverTest {};

const std::string kEsc = "\x1b";

// Counts overlapping matches too, because the search resumes one character further on: two bells
// are found twice in a run of three.
std::size_t Count(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

TEST_F(InputPathTest, GetKeyTakesLocalAndRemoteKeys) {
  OpenRemote();
  link().Type(std::string("\0a", 2));  // a remote NUL is taken but does not end the wait
  EXPECT_EQ(GetKey(), 'a');
  pc.simKeyboard().TypeExtended(plat::kScanUp);
  EXPECT_EQ(GetKey(), static_cast<char>(plat::kScanUp));

  // With local keys off the x stays where it is and GetKey goes on to the caller's side. Once they
  // are on again, that same x is taken and filtered to X.
  DriverState.LocalKeysOn = false;
  pc.simKeyboard().Type("x");
  link().Type("y");
  EXPECT_EQ(GetKey(), 'y');
  EXPECT_TRUE(pc.simKeyboard().KeyPressed());  // left in the keyboard buffer
  DriverState.LocalKeysOn = true;

  DriverState.LocalKeyFilter = [](char c) { return c == 'x' ? 'X' : c; };
  DriverState.RemoteKeysOn = false;
  link().Type("r");
  EXPECT_EQ(GetKey(), 'X');
  // The waiting r counts as held back: GetKey pauses 50 ms and, without WaitForKey, returns 0
  // instead of looking again.
  DriverState.WaitForKey = false;
  EXPECT_EQ(GetKey(), 0);  // the remote key is not taken while remote keys are off
}

TEST_F(InputPathTest, GetKeyBlocksWhileWaiting) {
  OpenRemote(25);
  // The rule types k once the status row shows a full minute idle, so the call lasts 60 seconds
  // and uses up as many of TimeLeft.
  pc.simKeyboard().When("KP: 1:00", "k");
  const int64_t start = nowMs();
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_EQ(nowMs() - start, 60000);
  EXPECT_LE(pc.IdleCalls(), 62);  // each pass waits in Idle for the next second, none spins
  EXPECT_EQ(DriverState.TimeLeft, 3540);
}

// A program that keeps the caller's time itself runs its hook on every pass that waits, and
// on no other.
TEST_F(InputPathTest, KeyWaitHookRunsOnEveryPassThatWaits) {
  OpenRemote(25);
  static int passes;
  passes = 0;
  DriverState.OnKeyWait = [] { ++passes; };
  link().Type("a");
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(passes, 0);
  // Taking the a set IdleSeconds back to 0, so the display has to climb to 1:00 from the start.
  pc.simKeyboard().When("KP: 1:00", "k");
  const int idleBefore = pc.IdleCalls();
  EXPECT_EQ(GetKey(), 'k');
  EXPECT_GE(passes, 60);
  EXPECT_EQ(passes, pc.IdleCalls() - idleBefore);
}

TEST_F(InputPathTest, IdleDisplayCountsUpAndWarnsInTheLastMinute) {
  OpenRemote(25);
  DriverState.CountTime = false;
  DriverState.WaitForKey = false;
  struct Step {
    int32_t idle;
    std::string shown;
    uint8_t attr;
    std::size_t bells;
  };
  // With CountTime and WaitForKey off, each GetKey makes one pass and judges the count exactly as
  // set. Up to 15 seconds the row stays at 0:00, and 16 is the first count shown. The default
  // limit of 180 puts the warning at 180 - 60 = 120, so 119 still has the normal colour.
  const Step steps[] = {
      {0, "0:00", 27, 0},   {15, "0:00", 27, 0},   {16, "0:16", 27, 0},   {75, "1:15", 27, 0},
      {119, "1:59", 27, 0}, {120, "2:00", 154, 3}, {150, "2:30", 154, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.idle);
    DriverState.IdleSeconds = s.idle;
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(Cells(65, 25, 4), s.shown);
    EXPECT_EQ(screen().AttrAt(65, 25), s.attr);
    // The bells come once per GetKey call: a later call still in the last minute rings again.
    EXPECT_EQ(Count(link().Sent(), "\a"), s.idle >= 120 ? 3 * (s.idle == 120 ? 1 : 2) : 0);
  }
}

TEST_F(InputPathTest, InactivityEndsTheProgramAtTheLimit) {
  struct Case {
    uint16_t limit;
    int64_t endsAfterMs;
    std::string sent;
  };
  const std::string message = kEsc + "[1;31;40m\r\n* Keyboard inactivity timeout!\r\n";
  // For the limit of 30, 30 - 60 wraps to 65506 as a uint16_t, so the idle count meets the limit
  // long before the warning.
  const Case cases[] = {
      {180, 180000, "\a\a\a" + message},  // bells at 2:00, half a second between
      {30, 30000, message},               // below a minute: no warning phase
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // Each case builds its own platform, so its clock and its sent bytes start afresh. The limit
    // is set after DriverStartup, which would put it back to 180.
    sim::SimPlatform sim;
    DriverStartup();
    DriverState.InactivitySeconds = c.limit;
    sim.simLink();
    OpenLink(1, 2400, 2400, "John Smith", "John Smith", 3600, EmuAnsi, 25);
    const int64_t start = sim.simClock().MonotonicMs();
    EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
    const int64_t took = sim.simClock().MonotonicMs() - start - 500;  // DoorExit's pause
    EXPECT_EQ(took, c.endsAfterMs);
    EXPECT_EQ(sim.simLink().Sent(), c.sent);
  }
}

TEST_F(InputPathTest, NoInactivityCheckWithALimitOfZero) {
  DriverState.InactivitySeconds = 0;
  // 400 seconds of time outlast the default inactivity limit of 180, so an idle check still at
  // work would end the wait first.
  OpenRemote(25, 400);
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_GE(nowMs(), 400000);  // the time limit ended it
  EXPECT_NE(link().Sent().find("* Daily time limit has been exceeded!"), std::string::npos);
}

TEST_F(InputPathTest, OneMinuteWarningComesOnceUntilTimeIsRaised) {
  OpenRemote(25);
  DriverState.CountTime = false;
  DriverState.WaitForKey = false;
  SetTextAttr(0x1E);
  const std::string warning = "\r\n* You have less then 1 minute left online!\r\n";
  struct Step {
    int32_t timeLeft;
    std::size_t warnings;
    std::string shown;
  };
  // MinuteWarned holds the warning back while the time stays at 60 or less: 60 warns and 30 does
  // not. 120 clears the flag, so the next 60 warns a second time. 6000 seconds give 100:00, which
  // fills all six columns of the field.
  const Step steps[] = {{61, 0, "1:01  "},  {60, 1, "1:00  "}, {30, 1, "0:30  "},
                        {120, 1, "2:00  "}, {60, 2, "1:00  "}, {6000, 2, "100:00"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.timeLeft);
    DriverState.TimeLeft = s.timeLeft;
    GetKey();
    EXPECT_EQ(Count(link().Sent(), warning), s.warnings);
    EXPECT_EQ(Cells(74, 25, 6), s.shown);
    EXPECT_EQ(screen().AttrAt(74, 25), 27);
    EXPECT_EQ(screen().TextAttr(), 0x1E);  // the colour before the warning is back
  }
  // The order counts: two bells, the colour for 12, the text, and then the colour sequence for
  // 0x1E, which gives the caller the program's colour back.
  EXPECT_NE(link().Sent().find("\a\a" + kEsc + "[1;31;40m" + warning + kEsc + "[1;33;44m"),
            std::string::npos);
}

TEST_F(InputPathTest, TimeUsedUpEndsTheProgramAtTheFirstGetKey) {
  struct Case {
    int32_t timeLeft;
    std::string text;
  };
  // TimeLimitExit sends TimeLeftText ahead of its message; 75 seconds over come out as 0 hours, 1
  // minute and 15 seconds behind a minus.
  const Case cases[] = {{0, "00:00:00"}, {-75, "-00:01:15"}};
  for (const Case& c : cases) {
    DriverStartup();
    link().ClearSent();
    OpenRemote(0, c.timeLeft);
    DriverState.CountTime = false;  // as the door runs it
    const int64_t start = nowMs();
    EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
    EXPECT_EQ(link().Sent(),
              kEsc + "[1;31;40m" + c.text + "\r\n\r\n* Daily time limit has been exceeded!\r\n");
    EXPECT_EQ(nowMs() - start, 500);  // no wait at all, then DoorExit's half second
  }
}

TEST_F(InputPathTest, StatusRowShowsTimeUsedUpWithALeadingMinus) {
  const std::pair<int32_t, const char*> cases[] = {{0, "TL: -0:00 "}, {-75, "TL: -1:15 "}};
  for (const auto& [t, shown] : cases) {
    DriverStartup();
    OpenRemote(25, t);
    // The status row is looked at during DoorExit's pause, before it is cleared.
    pc.simKeyboard().When(shown, "!");
    EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
    // No rule left pending means the expected text did stand on the row.
    EXPECT_FALSE(pc.simKeyboard().RulesPending()) << shown;
    EXPECT_EQ(screen().AttrAt(74, 25), 7);
    // Otherwise the rule's key would still be waiting in the next case.
    pc.simKeyboard().TakeKey();
  }
}

TEST_F(InputPathTest, TimeLeftText) {
  // 59999 is the value OpenLink cuts longer times to. The last case is the lowest int32_t: its
  // absolute value, 2147483648, fits only because TimeLeftText widens to 64 bits first, and the
  // hours then run past two digits.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "00:00:00"},
      {-75, "-00:01:15"},
      {3725, "01:02:05"},
      {59999, "16:39:59"},
      {-2147483647 - 1, "-596523:14:08"},
  };
  for (const auto& [t, text] : cases) {
    DriverState.TimeLeft = t;
    EXPECT_EQ(TimeLeftText(), text);
  }
}

TEST_F(InputPathTest, InputLineEditing) {
  struct Case {
    const char* name;
    uint16_t maxLen;
    bool upper;
    std::string preload;
    char mask;
    std::string keys, line, echo;
  };
  // Erasing one character takes a step back, a space over it and another step back.
  const std::string rub = "\b \b";
  // Ctrl-Y erases the five letters of "world" and the space before it, 6 in all; the second one
  // adds the 5 of "hello". Ctrl-X erases the whole line in one run, so its echo is not a series of
  // single rubs. Tab adds 5 spaces or whatever room is left: 5 - 2 = 3. A preloaded text is rubbed
  // out like a typed one though it was never echoed. The length of 6 keeps the NUL among the
  // refused characters.
  const Case cases[] = {
      {"Ctrl-Y removes the last word", 20, false, "", 0, "hello world\x19\r", "hello",
       "hello world" + Replicate(rub, 6)},
      {"a second Ctrl-Y empties it", 20, false, "", 0, "hello world\x19\x19\r", "",
       "hello world" + Replicate(rub, 11)},
      {"a full line takes only editing keys", 2, false, "", 0, "abc\t\x18\r", "", "ab\b\b  \b\b"},
      {"Tab with 3 characters of room", 5, false, "", 0, "ab\t\r", "ab   ", "ab   "},
      {"Tab with 20 characters of room", 20, false, "", 0, "\tx\r", "     x", "     x"},
      {"a mask hides what is typed", 20, false, "", '*', "abc\r", "abc", "***"},
      {"preloaded text is not echoed", 20, false, "abc", 0, "\b\r", "ab", rub},
      {"upper case", 10, true, "", 0, "abC1\r", "ABC1", "ABC1"},
      {"characters outside the set are ignored", 10, false, "", 0,
       std::string("a\x01\x80\xff\x1b\x00", 6) + "b\r", "ab", "ab"},
      {"backspace on an empty line", 10, false, "", 0, "\b\b\r", "", ""},
      {"at most 80 characters", 100, false, "", 0, std::string(85, 'x') + "\r",
       std::string(80, 'x'), std::string(80, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriverStartup();
    link().ClearSent();
    OpenRemote();
    DriverState.PreloadText = c.preload;
    DriverState.InputMask = c.mask;
    link().Type(c.keys);
    EXPECT_EQ(InputLine(c.maxLen, c.upper), c.line);
    EXPECT_EQ(link().Sent(), c.echo);
    // InputLine uses the preloaded text up, so it cannot turn up again in the next prompt.
    EXPECT_EQ(DriverState.PreloadText, "");
  }
}

TEST_F(InputPathTest, InputLineStopsWhenTheLineIsGone) {
  OpenRemote();
  // This hook returns instead of ending the program. GetKey then breaks off its wait and InputLine
  // gives back what was typed so far; the second call finds Online false and never asks for a key.
  DriverState.OnCarrierLost = [] { DriverState.Online = false; };
  link().Type("ab");
  link().DropCarrierWhen("ab");
  EXPECT_EQ(InputLine(20, false), "ab");
  EXPECT_EQ(InputLine(20, false), "");
}

}  // namespace

}  // namespace driver
