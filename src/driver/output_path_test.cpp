#include "support/driver_test_fixture.h"

namespace driver {

namespace {

class OutputPathTest : public DriverTest {};

const std::string kEsc = "\x1b";

TEST_F(OutputPathTest, SetTextAttrSendsOnlyWhatChangedForAnAnsiCaller) {
  OpenRemote();
  // A known starting foreground, since SetTextAttr leaves out a foreground code that has not
  // changed.
  DriverState.RemoteFg = 7;
  struct Step {
    uint8_t attr;
    std::string sent;
    uint8_t local;
  };
  // Each step depends on the colour left by the one before, so the order cannot be changed. From
  // 20 to 0x14 is the same attribute again, and only the background goes out.
  const Step steps[] = {
      {30, "[1;33;44m", 30},
      {31, "[1;37;44m", 31},
      {23, "[0;44m", 23},
      {20, "[0;31;44m", 20},
      {0x14, "[44m", 0x14},                 // same foreground: only the background
      {128, "[0;30;40;5m", 0x80},           // blinking black on black
      {128 + 0x1E, "[0;1;33;44;5m", 0x9E},  // after a blink the reset comes first
      {0x1E, "[0;1;33;44m", 0x1E},          // ... and the foreground is repeated
      {0x1E, "[44m", 0x1E},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.attr));
    link().ClearSent();
    SetTextAttr(s.attr);
    EXPECT_EQ(link().Sent(), kEsc + s.sent);
    EXPECT_EQ(screen().TextAttr(), s.local);
  }
  EXPECT_EQ(DriverState.RemoteFg, 14);
  EXPECT_EQ(DriverState.RemoteBg, 1);
}

TEST_F(OutputPathTest, SetTextFgAndBgKeepTheOtherHalf) {
  OpenRemote();
  // Leaves RemoteFg at 14 + 128 and RemoteBg at 1, the halves the next calls build on.
  SetTextAttr(0x9E);  // blinking yellow on blue
  SetTextBg(4);
  EXPECT_EQ(screen().TextAttr(), 0xCE);  // blink stays with the foreground
  // 4 * 16 + 2 is 0x42: the new foreground has no blink bit, so blinking ends.
  SetTextFg(2);
  EXPECT_EQ(screen().TextAttr(), 0x42);
}

TEST_F(OutputPathTest, SetTextAttrForAvatarAndPlainCallers) {
  OpenRemote(0, 3600, EmuAvatar);
  SetTextAttr(0x9E);
  // The blink is a command of its own, so the attribute byte is 0x9E - 0x80 = 0x1E.
  EXPECT_EQ(link().Sent(), std::string("\x16\x01\x1E\x16\x02"));
  EXPECT_EQ(screen().TextAttr(), 0x9E);
  EXPECT_EQ(DriverState.RemoteFg, 14 + 128);

  DriverStartup();
  OpenRemote(0, 3600, EmuPlain);
  SetTextAttr(0x1E);
  EXPECT_EQ(DriverState.DriverError, ErrNoEmulation);
  EXPECT_EQ(screen().TextAttr(), 7);  // a mono local screen for plain callers
  DriverState.PlainLocalMono = false;
  // The local screen takes the colour now, though the caller still gets nothing.
  SetTextAttr(0x1E);
  EXPECT_EQ(screen().TextAttr(), 0x1E);
  EXPECT_EQ(link().Sent(), "");
}

TEST_F(OutputPathTest, ScreenControlTakesTheCallersForm) {
  struct Case {
    uint8_t emulation;
    std::string clear, eol, position;
    bool eolDone, positionDone;
  };
  // Avatar positions are raw bytes, row 0x0C (12) and then column 0x22 (34). A plain caller can
  // only have the screen cleared; the other two calls send nothing and leave the local screen
  // alone.
  const Case cases[] = {
      {EmuPlain, "\f", "", "", false, false},
      {EmuAnsi, kEsc + "[2J" + kEsc + "[H", kEsc + "[K", kEsc + "[12;34H", true, true},
      {EmuAvatar, "\f", "\x16\x07", std::string("\x16\x08\x0C\x22"), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.emulation));
    DriverStartup();
    OpenRemote(0, 3600, c.emulation);
    screen().Write("abcdef");
    // Column 3 is on the "c", so clearing to the end of the line must leave "ab".
    screen().GotoXY(3, 1);
    ClearToEol();
    EXPECT_EQ(link().Sent(), c.eol);
    EXPECT_EQ(Cells(1, 1, 4), c.eolDone ? "ab  " : "abcd");
    EXPECT_EQ(DriverState.DriverError, c.eolDone ? ErrNone : ErrNoEmulation);

    link().ClearSent();
    PositionCursor(34, 12);
    EXPECT_EQ(link().Sent(), c.position);
    EXPECT_EQ(screen().WhereX(), c.positionDone ? 34 : 3);

    link().ClearSent();
    ClearScreen();
    EXPECT_EQ(link().Sent(), c.clear);
    // The ErrNoEmulation that a plain caller's PositionCursor set just before is gone again.
    EXPECT_EQ(DriverState.DriverError, ErrNone);
    EXPECT_EQ(Cells(1, 1, 2), "  ");
    EXPECT_EQ(screen().WhereX(), 1);
    EXPECT_EQ(screen().WhereY(), 1);
  }
}

TEST_F(OutputPathTest, BellsSoundAtTheCallersEndOnceALinkIsOpen) {
  OpenRemote();
  SendRaw("a\ab");
  EXPECT_EQ(link().Sent(), "a\ab");
  // The bell went to the caller only; the local screen shows "ab" with no gap.
  EXPECT_EQ(screen().Bells(), 0);
  EXPECT_EQ(Cells(1, 1, 2), "ab");

  DriverStartup();
  OpenLocal();
  SendRaw("\a");
  EXPECT_EQ(screen().Bells(), 1);
}

TEST_F(OutputPathTest, LinesAndRemoteOnlyText) {
  OpenRemote();
  SendLine("hi", 2);
  EXPECT_EQ(link().Sent(), "hi\r\n\r\n");
  EXPECT_EQ(screen().WhereY(), 3);
  SendRemote("there", 1);
  EXPECT_EQ(link().Sent(), "hi\r\n\r\nthere\r\n");
  EXPECT_EQ(screen().WhereY(), 3);
  EXPECT_TRUE(DriverState.LocalOutputOn);
  DriverState.RemoteOutputOn = false;
  // A negative count adds no line end, so the x is written at the start of row 3 and stays there.
  SendLine("x", -1);
  EXPECT_EQ(link().Sent(), "hi\r\n\r\nthere\r\n");
  EXPECT_EQ(screen().CharAt(1, 3), 'x');
}

TEST_F(OutputPathTest, EraseBackRubsOutOnBothSides) {
  OpenRemote();
  SendRaw("abcde");
  link().ClearSent();
  EraseBack(3);
  EXPECT_EQ(link().Sent(), "\b\b\b   \b\b\b");
  EXPECT_EQ(Cells(1, 1, 5), "ab   ");
  EXPECT_EQ(screen().WhereX(), 3);
  link().ClearSent();
  // Zero and negative counts must send nothing at all.
  EraseBack(0);
  EraseBack(-4);
  EXPECT_EQ(link().Sent(), "");
}

TEST_F(OutputPathTest, MoveCursorClampsToTheScreen) {
  OpenLocal();
  struct Case {
    int x, y, n;
    char dir;
    int toX, toY;
    uint8_t error;
  };
  // The last case would overflow a 32-bit sum; it has to stop at column 80 like any other step
  // that is too long.
  const Case cases[] = {
      {10, 10, 3, 'U', 10, 7, ErrNone},
      {10, 10, 3, 'd', 10, 13, ErrNone},
      {10, 10, 30, 'L', 1, 10, ErrNone},
      {70, 10, 99, 'r', 80, 10, ErrNone},
      {10, 2, 5, 'u', 10, 1, ErrNone},
      {10, 10, 1, 'X', 10, 10, ErrBadDirection},
      {10, 10, 2147483647, 'R', 80, 10, ErrNone},
  };
  for (const Case& c : cases) {
    screen().GotoXY(c.x, c.y);
    // MoveCursor does not clear an earlier error itself, so the one from direction 'X' would show
    // up in the next case.
    DriverState.DriverError = ErrNone;
    MoveCursor(c.n, c.dir);
    EXPECT_EQ(screen().WhereX(), c.toX);
    EXPECT_EQ(screen().WhereY(), c.toY);
    EXPECT_EQ(DriverState.DriverError, c.error);
  }
}

}  // namespace

}  // namespace driver
