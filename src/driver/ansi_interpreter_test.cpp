#include "driver/ansi_interpreter.h"

#include <random>

#include "support/driver_test_fixture.h"

namespace driver {

namespace {

class AnsiInterpreterTest : public DriverTest {};

const std::string kEsc = "\x1b";

TEST(AnsiNumber, ReadsWholeDecimalsAndSaturates) {
  // Only leading spaces are skipped, so "  7" is 7 but "7 " is 0. Leading zeros do not count
  // towards the 32-bit limit: thirty characters ending in 42 still give 42.
  const std::pair<const char*, int32_t> cases[] = {
      {"", 0},
      {"12", 12},
      {"  7", 7},
      {"7 ", 0},
      {"1a", 0},
      {"-3", 0},
      {"+3", 0},
      {"?7", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"000000000000000000000000000042", 42},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(AnsiNumber(text), value) << text;
  EXPECT_EQ(AnsiNumber(std::string(500, '9')), 2147483647);
}

TEST_F(AnsiInterpreterTest, DisplayTextMovesTheLocalCursor) {
  OpenRemote();
  struct Case {
    int x, y;
    std::string seq;
    int toX, toY;
  };
  const std::string huge(300, '9');
  // Relative moves stop at the edge: 99 columns right of 70 ends at 80, 3 rows up from 2 at row 1.
  // A distance of 0 or none counts as 1, so "[0D" goes from 30 to 29. A position off the screen is
  // ignored whole instead, which is why the huge row or column leaves the cursor at 30, 12.
  const Case cases[] = {
      {30, 12, "[2;10H", 10, 2},
      {30, 12, "[;10H", 10, 1},
      {30, 12, "[5H", 1, 5},
      {30, 12, "[H", 1, 1},
      {30, 12, "[7;20f", 20, 7},
      {30, 12, "[0;0H", 30, 12},  // column 0 is off the screen: the cursor stays
      {30, 2, "[3A", 30, 1},
      {70, 5, "[99C", 80, 5},
      {30, 12, "[B", 30, 13},
      {30, 12, "[0D", 29, 12},
      {30, 12, "[" + huge + "D", 1, 12},
      {30, 12, "[" + huge + ";" + huge + "H", 30, 12},
      {30, 12, "[" + huge + "H", 30, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seq.substr(0, 20));
    screen().GotoXY(c.x, c.y);
    link().ClearSent();
    DisplayText(kEsc + c.seq, 0);
    EXPECT_EQ(screen().WhereX(), c.toX);
    EXPECT_EQ(screen().WhereY(), c.toY);
    EXPECT_EQ(link().Sent(), kEsc + c.seq);
  }
}

TEST_F(AnsiInterpreterTest, DisplayTextSavesAndRestoresTheCursor) {
  OpenLocal();
  // The cursor is saved at column 9, row 4, moves to row 20 for "ab", then returns, so the star
  // lands at 9, 4.
  DisplayText("\x1b[4;9H\x1b[s\x1b[20;1Hab\x1b[u*", 0);
  EXPECT_EQ(screen().CharAt(9, 4), '*');
  EXPECT_EQ(screen().CharAt(1, 20), 'a');
  EXPECT_EQ(DriverState.SavedCursorX, 9);
  EXPECT_EQ(DriverState.SavedCursorY, 4);
}

// The attribute holds blink in bit 7, background in bits 4 to 6, bright in bit 3. "[1;33;44m"
// gives 0x1E: brown 6 plus bright 8, on blue 1. "[32m" gives 0x0A because bold is still on from
// the step before; in "[1;;34m" the empty parameter acts as 0 and drops the bold again.
TEST_F(AnsiInterpreterTest, DisplayTextSetsTheLocalColour) {
  OpenRemote();
  struct Step {
    std::string seq;
    uint8_t attr;
  };
  // Each step starts where the one before left the attribute and the bold and blink states.
  const Step steps[] = {
      {"[1;33;44m", 0x1E},
      {"[0m", 0x07},
      {"[5;31m", 0x84},
      {"[m", 0x07},
      {"[4m", 0x04},
      {"[7m", 0x70},
      {"[8m", 0x00},
      {"[0;1m", 0x0F},
      {"[32m", 0x0A},
      {"[1;;34m", 0x01},
      {"[256m", 0x07},
      {"[33;41m", 0x46},
      {"[" + std::string(300, '9') + "m", 0x46},
      {"[99;1m", 0x4E},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.seq.substr(0, 20));
    DisplayText(kEsc + s.seq, 0);
    EXPECT_EQ(screen().TextAttr(), s.attr);
  }
  // A bright foreground set by SetTextAttr stays bright through a colour sequence.
  DisplayText("\x1b[0m", 0);
  // No sequence has set bold here, so the bright bit of 0x0E must itself carry over: 0x0E on blue
  // is 0x1E.
  SetTextAttr(0x0E);
  DisplayText("\x1b[44m", 0);
  EXPECT_EQ(screen().TextAttr(), 0x1E);
}

TEST_F(AnsiInterpreterTest, DisplayTextShowsWhatIsNoSequence) {
  OpenRemote();
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"ab" + kEsc + "[12", "ab" + kEsc + "[212"},  // cut off: last character first
      {"ab" + kEsc + "[", "ab" + kEsc + "["},
      {kEsc + "x" + kEsc, kEsc + "x" + kEsc},  // ESC without "[" is a glyph
      // An unknown sequence runs on to the next final letter, which is acted on.
      {kEsc + "[?7hi there" + "Kz", "z"},
      {kEsc + "[?7hXY" + "\x1b[Cz", " z"},
      {"a\x1b[2Jb", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearScreen();
    link().ClearSent();
    // The count of 1 adds one line end: the cursor goes to row 2 and the link gets CR LF after the
    // text.
    DisplayText(c.text, 1);
    EXPECT_EQ(screen().RowText(1).substr(0, c.shown.size()), c.shown);
    EXPECT_EQ(screen().WhereY(), 2);
    EXPECT_EQ(link().Sent(), c.text + "\r\n");
  }
}

TEST_F(AnsiInterpreterTest, DisplayTextNeedsAnAnsiCaller) {
  // Each round starts the driver afresh, so no error is left from the one before. Emulation 7
  // shows nothing either, yet reports no error.
  for (int emulation : {0, 2, 7}) {
    DriverStartup();
    OpenRemote(0, 3600, static_cast<uint8_t>(emulation));
    screen().Write("x");
    const uint64_t generation = screen().Generation();
    DisplayText("hello\x1b[2J", 2);
    EXPECT_EQ(screen().Generation(), generation);
    EXPECT_EQ(link().Sent(), "");
    EXPECT_EQ(DriverState.DriverError, emulation == 7 ? ErrNone : ErrNoEmulation);
  }
}

TEST_F(AnsiInterpreterTest, DisplayTextTakesAnyBytes) {
  OpenRemote();
  std::mt19937 rng(7);
  // The length of 31 takes in the literal's closing NUL, so NUL is one of the bytes tried. The
  // fixed seed makes each run feed the same texts.
  const std::string alphabet = std::string("\x1b[;0123456789ABCDHJKfmsu?\r\n\b\a\xff", 31);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 200);
    for (int i = 0; i < n; ++i)
      text += rng() % 4 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
    DisplayText(text, static_cast<int>(rng() % 3));
    ASSERT_GE(screen().WhereX(), 1);
    ASSERT_LE(screen().CursorCol(), 80);
    ASSERT_LE(screen().CursorRow(), 25);
  }
}

}  // namespace

}  // namespace driver
