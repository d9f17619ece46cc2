/*
 * Drives the field editors as a sysop would: keys are queued first, the editor is called on a
 * plain variable, and the value left in it is compared. Drawing is checked on the simulated
 * screen, either after an editor has returned or by letting it wait without keys until the time
 * limit throws, which leaves its box standing. Each queued entry ends in Enter or Esc, so the
 * editor returns before the next row queues its keys.
 */
#include "cfgutil/config_fields.h"

#include <gtest/gtest.h>

#include "support/sim_pc_test_util.h"

namespace brimset {

using formats::ConfigRecord;
using formats::DefaultConfigRecord;
using formats::LineTypeDouble;
using formats::LineTypeSingle;

namespace {

// Cursor keys arrive as two characters, a zero and then the scan code. They are listed one by one
// because a string built from a literal would end at the zero.
std::string X(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }
const std::string kDown = X(plat::kScanDown), kUp = X(plat::kScanUp), kEnter = "\r", kEsc = "\x1B",
                  kBs = "\b", kCtrlY = "\x19";

using ConfigFieldsTest = SimPcTest;

// Ctrl-Y empties the field, so what follows it stands alone. 99999 must be limited while still
// wide: cut to 16 bits first it would be 34463 and pass as an ordinary value. $FF is 15 * 16 + 15
// = 255.
TEST_F(ConfigFieldsTest, SysopSecurityIsClampedToSixteenBits) {
  const struct {
    uint16_t before;
    std::string keys;
    uint16_t after;
  } cases[] = {
      {64000, kCtrlY + "99999" + kEnter, 65535},
      {64000, kCtrlY + kEnter, 64000},  // emptied: the value stays
      {64000, kCtrlY + "-5" + kEnter, 0},
      {64000, kCtrlY + "12" + kEnter, 12},
      {64000, kCtrlY + "$FF" + kEnter, 255},
      // Not a number: the value stays, as with Esc.
      {64000, kCtrlY + "abc" + kEnter, 64000},
      {64000, kCtrlY + "abc90" + kEnter, 64000},
      {64000, kCtrlY + "1 " + kEnter, 64000},  // a trailing blank spoils the number
      {64000, kCtrlY + "-" + kEnter, 64000},
      {64000, kCtrlY + "$" + kEnter, 64000},
      {100, "123" + kEsc, 100},
      {0, kEnter, 0},
  };
  for (const auto& c : cases) {
    uint16_t value = c.before;
    keys().Type(c.keys);
    EditSysopSecurity(value);
    EXPECT_EQ(value, c.after) << c.keys;
  }
}

// 256 shows that the limit comes before the narrowing to a byte, since as a byte it would be 0 and
// end as 1 instead of 15. The 1234 row has no Ctrl-Y, so only its first digit fits behind the old
// 10.
TEST_F(ConfigFieldsTest, MaxMsgLengthIsKeptWithinOneToFifteen) {
  const struct {
    uint8_t before;
    std::string keys;
    uint8_t after;
  } cases[] = {
      {10, kCtrlY + "0" + kEnter, 1},
      {10, kCtrlY + "20" + kEnter, 15},
      {10, kCtrlY + "256" + kEnter, 15},
      {10, kCtrlY + "7" + kEnter, 7},
      {10, kCtrlY + "x" + kEnter, 10},
      {200, kCtrlY + "x" + kEnter, 15},  // kept as with Esc, and brought into range
      {10, kCtrlY + kEnter, 10},
      {0, kCtrlY + kEnter, 1},    // an emptied field still brings a damaged value into range
      {200, kEsc, 15},            // the old text is read back as it stands
      {10, "1234" + kEnter, 15},  // three wide: "10" and "1" make 101
  };
  for (const auto& c : cases) {
    uint8_t value = c.before;
    keys().Type(c.keys);
    EditMaxMsgLength(value);
    EXPECT_EQ(value, c.after) << c.keys;
  }
}

// The editor has returned here, so the box shows what it drew last. The nine cells from column 49
// are edge, blank, five digits in columns 51 to 55, blank, edge; the rejected abc90 must be gone
// from them.
TEST_F(ConfigFieldsTest, TextThatIsNotANumberShowsTheOldValueAgain) {
  uint16_t security = 64000;
  keys().Type(kCtrlY + "abc90" + kEnter);
  EditSysopSecurity(security);
  EXPECT_EQ(Text(4, 49, 9), "\xDD 64000 \xDE");
  EXPECT_TRUE(RunHasAttr(4, 51, 5, 0x9F));

  uint8_t length = 7;
  keys().Type(kCtrlY + "x" + kEnter);
  EditMaxMsgLength(length);
  EXPECT_EQ(Text(4, 49, 9), "\xDD  7\xB0\xB0  \xDE");
}

TEST_F(ConfigFieldsTest, NumberBoxesStandAtRowThree) {
  pc_.SetTimeLimitMs(1000);
  uint16_t security = 64000;
  EXPECT_THROW(EditSysopSecurity(security), std::runtime_error);
  EXPECT_EQ(Text(3, 49, 9), "\xDB\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDB");
  EXPECT_EQ(Text(4, 49, 9), "\xDD 64000 \xDE");
  EXPECT_TRUE(RunHasAttr(4, 51, 5, 0x9F));
  // The cursor waits just behind the last digit of 64000, which stands in column 55.
  EXPECT_EQ(screen().CursorCol(), 56);

  uint8_t length = 7;
  EXPECT_THROW(EditMaxMsgLength(length), std::runtime_error);
  EXPECT_EQ(Text(4, 49, 9), "\xDD  7\xB0\xB0  \xDE");
  EXPECT_TRUE(RunHasAttr(4, 53, 2, 0x91));
}

// The field holds one character, so Backspace has to make room first: a # typed onto the old * is
// dropped and Enter keeps the *.
TEST_F(ConfigFieldsTest, StrikeSymbol) {
  const struct {
    char before;
    std::string keys;
    char after;
  } cases[] = {
      {'*', kBs + "#" + kEnter, '#'},
      {'*', kBs + kEnter, '*'},  // emptied and confirmed: the old symbol stays
      {'*', kBs + "#" + kEsc, '*'},
      {'*', "#" + kEnter, '*'},  // one character only
  };
  for (const auto& c : cases) {
    char value = c.before;
    // Row 25 is filled before each run, as the check for 80 blanks would otherwise pass on a line
    // that was empty all along.
    screen().GotoXY(1, 25);
    screen().Write("help text");
    keys().Type(c.keys);
    EditStrikeSymbol(value);
    EXPECT_EQ(value, c.after) << c.keys;
    EXPECT_EQ(screen().RowText(25), std::string(80, ' '));
  }
  EXPECT_EQ(Text(4, 54, 5), "\xDD * \xDE");  // the field is column 56
}

TEST_F(ConfigFieldsTest, TextFieldsSitInThePromptBox) {
  pc_.SetTimeLimitMs(1000);
  std::string name = "Noname BBS";
  EXPECT_THROW(EditLongText(name, "BBS Name", false), std::runtime_error);
  EXPECT_EQ(Text(14, 12, 11), "Noname BBS\xB0");
  EXPECT_EQ(Text(14, 12 + 57, 2), "\xB0 ");  // 58 wide: columns 12 to 69
  // The literal is split after \xDD because a hexadecimal escape takes in every hex digit that
  // follows, and the B of BBS is one.
  EXPECT_EQ(Text(12, 12, 10),
            "\xDD"
            "BBS Name\xDE");

  std::string cr = "\x01";
  EXPECT_THROW(EditShortText(cr, "C/R String"), std::runtime_error);
  EXPECT_EQ(Text(14, 34, 11), "\x01" + std::string(9, '\xB0') + " ");

  // Enter alone on 70 characters gives 60, not 58: the box width does not shorten text that is
  // already there, only the later file name cut does.
  const struct {
    std::string before, keys, after;
    bool fileName;
  } cases[] = {
      {"NEWS", "\x19news" + kEnter, "NEWS", true},
      {"c:\\bbs\\news", kEsc, "C:\\BBS\\NEWS", true},  // upper-cased even when unchanged
      {std::string(70, 'x'), kEnter, std::string(60, 'X'), true},
      {"Noname BBS", "\x19my bbs" + kEnter, "my bbs", false},
  };
  for (const auto& c : cases) {
    std::string value = c.before;
    keys().Type(c.keys);
    EditLongText(value, "T", c.fileName);
    EXPECT_EQ(value, c.after);
  }
}

// 5 and 7 tell a test against zero from a flip of the lowest bit, which would leave 4 and 6.
TEST_F(ConfigFieldsTest, TogglesAndBulletinMode) {
  const std::pair<uint8_t, uint8_t> flips[] = {{0, 1}, {1, 0}, {5, 0}, {7, 0}};
  for (auto [before, after] : flips) {
    uint8_t t = before;
    FlipToggle(t);
    EXPECT_EQ(t, after);
  }
  const std::pair<uint8_t, uint8_t> modes[] = {{1, 2}, {2, 1}, {0, 0}, {3, 3}};
  for (auto [before, after] : modes) {
    uint8_t m = before;
    SwitchBulletinMode(m);
    EXPECT_EQ(m, after);
  }
}

class ColourPickerTest : public SimPcTest {
 protected:
  ConfigRecord config = DefaultConfigRecord("Brimlet", "0.60", "x");
};

// Background 0 starts on item 8, so Down wraps to item 1, while 7 moves down to item 8 and is
// stored as 0. The last two rows show that a value without an item is replaced on Enter but kept
// on Esc.
TEST_F(ColourPickerTest, ChoosesAndStoresColourNumbers) {
  const struct {
    int entry;
    uint8_t ConfigRecord::*field;
    uint8_t before;
    std::string keys;
    uint8_t after;
  } cases[] = {
      {1, &ConfigRecord::ColorLinesDark, 1, kDown + kEnter, 2},
      {1, &ConfigRecord::ColorLinesDark, 1, kUp + kEnter, 15},  // wraps to White
      {9, &ConfigRecord::ColorBlocks, 12, kEsc, 12},
      {4, &ConfigRecord::ColorHeaderBackground, 1, kUp + kEnter, 0},  // "DarkGray" is black
      {4, &ConfigRecord::ColorHeaderBackground, 0, kEnter, 0},        // and starts on it
      {4, &ConfigRecord::ColorHeaderBackground, 0, kDown + kEnter, 1},
      {4, &ConfigRecord::ColorHeaderBackground, 7, kDown + kEnter, 0},  // eight items only
      {5, &ConfigRecord::ColorMessageText, 0, kEnter, 1},  // a damaged value starts on Blue
      {5, &ConfigRecord::ColorMessageText, 20, kEsc, 20},
  };
  for (const auto& c : cases) {
    config.*c.field = c.before;
    keys().Type(c.keys);
    ColourPicker(c.entry, config);
    EXPECT_EQ(config.*c.field, c.after) << c.entry << " " << int(c.before);
  }
}

TEST_F(ColourPickerTest, DrawsSwatchesAndNames) {
  pc_.SetTimeLimitMs(1000);
  config.ColorLinesLight = 9;
  EXPECT_THROW(ColourPicker(2, config), std::runtime_error);
  EXPECT_NE(
      screen().RowText(25).find("[Lines (Light)] Select color you wish to use with cursor keys"),
      std::string::npos);
  EXPECT_EQ(screen().CharAt(14, 5), 0xDB);
  EXPECT_EQ(screen().CharAt(32, 21), 0xDB);  // 17 rows by 19 columns
  const struct {
    int number;
    uint8_t attr;
  } swatches[] = {{1, 0x1F}, {7, 0x7F}, {8, 0x8F}, {9, 0x9F}, {14, 0xEF}, {15, 0xF7}};
  // Colour n stands on row 5 + n with n as the background of its number, so 9 gives 0x9F on row
  // 14. White takes 7 as its foreground, since 15 on 15 could not be read.
  for (auto [n, attr] : swatches) {
    int row = 5 + n;
    EXPECT_EQ(Text(row, 16, 2), (n < 10 ? "0" : "") + std::to_string(n));
    EXPECT_EQ(Attr(16, row), attr) << n;
    EXPECT_EQ(Attr(18, row) & 0xF0, 0x00) << n;  // the rest of the window is black
  }
  EXPECT_EQ(Text(6, 19, 4), "Blue");
  EXPECT_EQ(Text(20, 19, 5), "White");
  EXPECT_TRUE(RunHasAttr(14, 19, 12, 0x9F));  // LightBlue, item 9, highlighted
  EXPECT_TRUE(RunHasAttr(13, 19, 12, 0x0F));

  // The exception cut the first picker short, so the full-screen window is put back before the
  // second one draws.
  screen().Window(1, 1, 80, 25);
  config.ColorHeaderBackground = 0;
  EXPECT_THROW(ColourPicker(4, config), std::runtime_error);
  EXPECT_EQ(screen().CharAt(32, 14), 0xDB);  // 10 rows
  EXPECT_EQ(Text(13, 19, 8), "DarkGray");
  EXPECT_TRUE(RunHasAttr(13, 19, 12, 0x9F));
}

// The fourth row mixes double corners with a single horizontal line, the fifth character. It
// counts as single, and Enter then stores the whole single set in place of the mixture.
TEST_F(ConfigFieldsTest, LineTypeSelector) {
  const struct {
    std::string_view before;
    std::string keys;
    std::string_view after;
  } cases[] = {
      {LineTypeSingle, kUp + kEnter, LineTypeDouble},
      {LineTypeDouble, kDown + kEnter, LineTypeSingle},
      {LineTypeDouble, kEnter, LineTypeDouble},
      {"\xC9\xBB\xC8\xBC\xC4\xBA", kEnter, LineTypeSingle},  // the horizontal one decides
      {LineTypeSingle, kDown + kEsc, LineTypeSingle},
  };
  for (const auto& c : cases) {
    std::string lineType(c.before);
    keys().Type(c.keys);
    LineTypeSelector(lineType);
    EXPECT_EQ(lineType, c.after);
  }
  EXPECT_EQ(Text(5, 39, 9), std::string(9, '\xCD'));
  EXPECT_EQ(Text(6, 39, 9), std::string(9, '\xC4'));
  EXPECT_EQ(screen().CharAt(50, 7), 0xDB);  // 4 rows by 15 columns from row 4, column 36
}

}  // namespace

}  // namespace brimset
