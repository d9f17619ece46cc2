#include "driver/system_detect.h"
#include "support/driver_test_fixture.h"

namespace driver {

namespace {

class DriverStartupTest : public DriverTest {};

// One set of machine answers with the version text and multitasker that DetectSystem must store
// for it.
struct DetectCase {
  const char* name;
  SystemAnswers answers;
  const char* version;
  uint8_t multitasker;
};

TEST(SystemDetect, FirstAnsweringTestDecides) {
  sim::SimPlatform pc;
  DriverStartup();
  SystemAnswers dv{6, 22, true, 2, 5, 7};
  SystemAnswers os2{20, 30, true, 2, 5, 7, 3, 10};
  SystemAnswers win{6, 22};
  win.windowsAl = 3;
  win.windowsAh = 10;
  SystemAnswers win386 = win;
  win386.windowsAl = 0x01;
  SystemAnswers winFF = win;
  winFF.windowsAl = 0xFF;
  SystemAnswers enhanced = win;
  enhanced.windowsAl = 0x80;
  SystemAnswers longDv{6, 22, true, 255, 255};
  const DetectCase cases[] = {
      {"OS/2 reports DOS 20.30", os2, "OS/2 v2.30", MtOs2},
      {"DOS 5.0", {5, 0}, "DOS v5.00", MtNone},
      {"DOS 6.22", {6, 22}, "DOS v6.22", MtNone},
      {"DESQview 2.05", dv, "DESQview v2.05", MtDesqview},
      {"Windows 3.10", win, "Windows v3.10", MtWindows},
      {"Windows/386 2.x answers 01h", win386, "DOS v6.22", MtNone},
      {"Windows/386 2.x answers FFh", winFF, "DOS v6.22", MtNone},
      {"80h is no Windows", enhanced, "DOS v6.22", MtNone},
      {"a long version is cut to 15", longDv, "DESQview v255.2", MtDesqview},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.name);
    DriverState.Multitasker = MtNone;
    DriverState.DesqviewWindow = 0;
    DetectSystem(c.answers);
    EXPECT_EQ(DriverState.SystemVersion, c.version);
    EXPECT_EQ(DriverState.Multitasker, c.multitasker);
  }
  DetectSystem(dv);
  EXPECT_EQ(DriverState.DesqviewWindow, 7);
  DriverState.DesqviewWindow = 0;
  DetectSystem(os2);  // the DESQview test is not made under OS/2
  EXPECT_EQ(DriverState.DesqviewWindow, 0);
}

TEST_F(DriverStartupTest, StartupAnswersFromThePlatformAndSetsTheDefaults) {
  EXPECT_EQ(DriverState.SystemVersion, "DOS v6.22");
  EXPECT_EQ(DriverState.Multitasker, MtNone);
  EXPECT_FALSE(DriverState.ShareLoaded);
  EXPECT_FALSE(DriverState.DriverOpen);
  EXPECT_FALSE(DriverState.MonoDisplay);
  EXPECT_EQ(screen().TextAttr(), 7);
  EXPECT_EQ(DriverState.BoardSysop, "SysOp");
  EXPECT_EQ(DriverState.StatusRow, 25);
  EXPECT_EQ(DriverState.InactivitySeconds, 180);
  EXPECT_EQ(DriverState.StatusIdleWarnColor, 154);
  EXPECT_EQ(DriverState.IdentName, "Ravelin Driver Unit");
  // Space to tilde is 126 - 32 + 1 = 95 characters. With the loop below finding each of them and
  // no other byte, the size also rules out duplicates.
  EXPECT_EQ(DriverState.AllowedChars.size(), 95u);
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(DriverState.AllowedChars.find(static_cast<char>(c)) != std::string::npos,
              c >= 0x20 && c <= 0x7E)
        << c;
  EXPECT_EQ(DriverState.LocalKeyFilter('x'), 'x');
  EXPECT_EQ(DriverState.TextFilter("abc"), "abc");
  EXPECT_EQ(DriverState.OnCarrierLost, &LostCarrierExit);
}

TEST_F(DriverStartupTest, StartupForgetsThePreviousRun) {
  // Leaves a used record behind: an open driver, a caller, a FOSSIL name and a changed colour,
  // which the second DriverStartup must replace with defaults.
  OpenLocal();
  DriverState.CallerName = "Someone";
  DriverState.FossilIdent = "old";
  DriverState.StatusColor = 1;
  DriverStartup();
  EXPECT_FALSE(DriverState.DriverOpen);
  EXPECT_EQ(DriverState.CallerName, "");
  EXPECT_EQ(DriverState.FossilIdent, "");
  EXPECT_EQ(DriverState.StatusColor, 27);
}

TEST(CreditBanner, ShowsOnlyWhileTheRightShiftIsHeld) {
  for (uint8_t shift : {plat::kRightShift, plat::kLeftShift}) {
    sim::SimPlatform pc;
    pc.simKeyboard().SetShiftState(shift);
    DriverStartup();
    const bool shown = shift == plat::kRightShift;
    bool found = false;
    for (int row = 1; row <= 25; ++row)
      found |=
          pc.screen().RowText(row).find("This program uses software from Moorvale Systems...") == 0;
    EXPECT_EQ(found, shown);
    EXPECT_EQ(pc.simClock().MonotonicMs(), shown ? 2500 : 0);
    if (shown) {
      EXPECT_EQ(pc.screen().RowText(4).substr(0, 46),
                "Driver: Moorvale Fossil/Door Driver Unit v1.01");
      EXPECT_EQ(pc.screen().RowText(5).substr(0, 19), "Author: Orvel Quint");
      EXPECT_EQ(pc.screen().WhereY(), 7);
    }
  }
}

TEST_F(DriverStartupTest, BeforeOpenLinkEveryOperationLeavesTheScreenAlone) {
  const std::pair<const char*, std::function<void()>> ops[] = {
      {"SendRaw", [] { SendRaw("abc"); }},
      {"SendLine", [] { SendLine("abc", 2); }},
      {"DisplayText", [] { DisplayText("\x1b[2Jabc", 1); }},
      {"ClearScreen", [] { ClearScreen(); }},
      {"ClearToEol", [] { ClearToEol(); }},
      {"PositionCursor", [] { PositionCursor(10, 10); }},
      {"SetTextAttr", [] { SetTextAttr(30); }},
      {"EraseBack", [] { EraseBack(2); }},
      {"GetKey", [] { EXPECT_EQ(GetKey(), 0); }},
  };
  // Puts something on the screen, so that a clear let through by mistake would have a character to
  // erase.
  screen().Write("x");
  const uint64_t generation = screen().Generation();
  for (const auto& [name, op] : ops) {
    SCOPED_TRACE(name);
    // Reset each time: the ErrNotOpen left by the operation before would otherwise satisfy the
    // check.
    DriverState.DriverError = ErrNone;
    op();
    EXPECT_EQ(DriverState.DriverError, ErrNotOpen);
    EXPECT_EQ(screen().Generation(), generation);
    EXPECT_EQ(screen().TextAttr(), 7);
  }
}

TEST_F(DriverStartupTest, ClockSecondsIgnoresTheCalendarBeingSet) {
  const int32_t before = ClockSeconds();
  // Sets the calendar while the driver runs; only the 2500 ms that really pass may count, and they
  // give 2 whole seconds.
  pc.simClock().Set({1990, 1, 1, 0, 0, 0});
  pc.simClock().Advance(2500);
  EXPECT_EQ(ClockSeconds() - before, 2);
}

TEST(TextRoutines, Table) {
  EXPECT_EQ(DecimalText(-42), "-42");
  // The smallest 32-bit number is written as a difference because 2147483648 does not fit an int.
  EXPECT_EQ(DecimalText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(TwoDigits(5), "05");
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(59), "59");
  // TwoDigits and PadRight only fill up to a width; longer input comes back uncut.
  EXPECT_EQ(TwoDigits(123), "123");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("abcde", 4), "abcde");
  EXPECT_EQ(Replicate("ab", 3), "ababab");
  EXPECT_EQ(Replicate("ab", 0), "");
  EXPECT_EQ(Replicate("ab", -2), "");
}

}  // namespace

}  // namespace driver
