/*
 * Drives the whole of RunBrimSet on scripted keys against a simulated PC, then checks what is on
 * the screen and what is in Brimlet.Cfg. A test may first put files in its own directory, then
 * calls Run, which gives the exit code or kWaiting when the keys ran out. The files outlive a Run
 * but unsaved edits do not, so a later Run in the same test starts from what was last written.
 * Expected files are compared as whole records, so a change to a field that was not edited shows
 * up too.
 */
#include "cfgutil/brimset_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cfgutil/config_fields.h"
#include "cfgutil/ra_import.h"
#include "cfgutil/setup_home.h"
#include "common/config.h"
#include "formats/config_record.h"
#include "formats/note_record.h"
#include "platform/dos/errors.h"
#include "support/sim_pc_test_util.h"

namespace brimset {

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::DefaultConfigRecord;
using formats::kConfigRecordSize;
using formats::LineTypeDouble;
using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

using common::ProgramAuthor;
using common::ProgramName;
using common::ProgramVersion;

namespace {

// An extended key arrives as two characters, a NUL and then the scan code. The braces build the
// string from characters; built from a C string it would end at the NUL and be empty.
std::string X(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }
const std::string kUp = X(plat::kScanUp), kDown = X(plat::kScanDown), kLeft = X(plat::kScanLeft),
                  kRight = X(plat::kScanRight), kEnter = "\r", kEsc = "\x1B", kCtrlY = "\x19";
std::string Times(int n, const std::string& key) {
  std::string all;
  for (int i = 0; i < n; ++i) all += key;
  return all;
}
// These three count from the first entry of the File menu, so they work only while that menu is
// open with its first entry highlighted. Coming back to File with Left opens it that way.
const std::string kSaveAndExit = kEnter;
const std::string kSaveWithoutExit = kDown + kEnter;
const std::string kExitWithoutSave = kDown + kDown + kEnter;

// Differs from the exit codes 0 and 1, and from the -2 that Run starts with.
constexpr int kWaiting = -1;

class BrimSetTest : public SimPcDirTest {
 protected:
  // With QUVEL unset and no home given, BrimSet works in the current directory, where the tests
  // look for its files.
  BrimSetTest() { pc_.dos().SetEnv("QUVEL", std::nullopt); }
  // The units after this test work in the current directory again.
  ~BrimSetTest() override { UseSetupHome(std::nullopt); }

  // Runs BrimSet on the keys: its exit code, or kWaiting when it was left waiting for more keys
  // (the screen then shows what it showed while waiting).
  int Run(const std::string& typed, const std::optional<std::string>& home = std::nullopt) {
    keys().Type(typed);
    // The limit is a point on the simulated clock, so each Run sets it anew, a minute past the
    // present. It is what ends a program that waits for a key that never comes.
    pc_.SetTimeLimitMs(pc_.simClock().MonotonicMs() + 60 * 1000);
    // Stays -2 if RunBrimSet returns without throwing, which matches no result a test asks for.
    int code = -2;
    try {
      RunBrimSet(home);
    } catch (const plat::ProgramExit& e) {
      code = e.code;
    } catch (const std::runtime_error&) {
      // Any std::runtime_error ends up here, so a test about a failure that throws has to call
      // RunBrimSet itself.
      code = kWaiting;
    }
    // Keys left in the queue mean that the program ended before the script did, and they would
    // also be typed into the next Run.
    EXPECT_FALSE(keys().KeyPressed()) << "keys left over";
    return code;
  }

  ConfigRecord Defaults() {
    return DefaultConfigRecord(ProgramName, ProgramVersion, ProgramAuthor);
  }
  std::string Bytes(const ConfigRecord& c) {
    ConfigBytes b = c.ToBytes();
    return std::string(b.begin(), b.end());
  }
  ConfigRecord Saved() {
    std::string bytes = ReadFile("Brimlet.Cfg");
    EXPECT_EQ(bytes.size(), kConfigRecordSize);
    ConfigBytes b{};
    // Copies no more than both sides hold: a short file leaves zeros at the end of the record, and
    // a long one is cut.
    std::copy_n(bytes.begin(), std::min(bytes.size(), b.size()), b.begin());
    return ConfigRecord::FromBytes(b);
  }
  // Looks at one row at a time, so a text that wraps onto the next row is not found.
  bool ScreenHas(const std::string& text) {
    for (int r = 1; r <= plat::kRows; ++r)
      if (screen().RowText(r).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(BrimSetTest, FirstRunCreatesTheFileAndShowsTheTitleAndFileMenu) {
  ASSERT_EQ(Run(""), kWaiting);
  EXPECT_EQ(ReadFile("Brimlet.Cfg"), Bytes(Defaults()));
  // With blinking off, bit 7 of an attribute selects a light background: 0x9F, the highlight, is
  // white on light blue, while 0x1F is white on blue.
  EXPECT_FALSE(screen().BlinkEnabled());

  EXPECT_EQ(screen().RowText(1), std::string(80, '\xC4'));
  // The File menu covers columns 1 to 21 and its shadow reaches column 23, so the untouched line
  // is columns 24 to 80, which is 57 characters.
  EXPECT_EQ(screen().RowText(3).substr(23), std::string(57, '\xC4'));  // right of the File menu
  for (int c = 1; c <= 80; ++c) {
    // Attr and CharAt take the column first, whereas Text and RunHasAttr take the row first. The
    // low four bits are the foreground colour.
    uint8_t fg = Attr(c, 1) & 0x0F;
    EXPECT_TRUE(fg == 1 || fg == 9) << c;
  }
  EXPECT_EQ(Text(16, 21, 37), " Brimlet; Configuration Utility 0.60 ");
  EXPECT_EQ(screen().RowText(24), std::string(80, '\xDF'));
  EXPECT_TRUE(RunHasAttr(24, 1, 80, 0x01));
  EXPECT_NE(screen().RowText(10).find('\xDB'), std::string::npos);  // the logo

  const std::pair<int, std::string> titles[] = {{1, "File"},   {10, "Paths"},  {20, "Toggles"},
                                                {32, "Names"}, {42, "Colors"}, {53, "Other"}};
  for (const auto& [col, title] : titles) EXPECT_EQ(Text(2, col, title.size()), title);
  EXPECT_TRUE(RunHasAttr(2, 1, 4, 0x9F));
  EXPECT_TRUE(RunHasAttr(2, 5, 76, 0x1F));

  const char* items[] = {"Save & Exit",  "Save Without Exit", "Exit Without Save",
                         "Program Info", "Locked Users",      "Database Reader"};
  // Entries start on row 4, just below the top edge of the box, one to a row.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Text(4 + k, 3, std::string(items[k]).size()), items[k]);
  // The highlight is 17 columns wide whatever the length of the entry: it runs from column 3 to
  // 19, and column 20 already has the plain colour.
  EXPECT_TRUE(RunHasAttr(4, 3, 17, 0x9F));
  EXPECT_EQ(Attr(20, 4), 0x0F);
  EXPECT_EQ(screen().RowText(25), std::string(80, ' '));
  EXPECT_FALSE(screen().CursorVisible());
}

// Opens each pull-down and checks its title, corners, shadow and highlight. In all the cases the
// entries begin two columns right of the box's left edge and the highlight is four columns
// narrower than the box: 21 wide gives 17.
TEST_F(BrimSetTest, PullDownGeometry) {
  const struct {
    std::string keys;
    int titleCol, titleLen, top, left, height, width, itemCol, hlWidth;
    std::string firstItem;
  } cases[] = {
      {"", 1, 4, 3, 1, 8, 21, 3, 17, "Save & Exit"},
      {kRight, 10, 5, 3, 10, 4, 19, 12, 15, "Bulletins File"},
      {Times(2, kRight), 20, 7, 3, 20, 14, 26, 22, 22, "Pick Alias         YES"},
      {Times(3, kRight), 32, 5, 3, 32, 4, 14, 34, 10, "BBS Name"},
      {Times(4, kRight), 42, 6, 3, 42, 12, 21, 44, 17, "Lines (Dark)"},
      {Times(5, kRight), 53, 5, 3, 53, 10, 19, 55, 15, "C/R string      "},
      {kLeft, 53, 5, 3, 53, 10, 19, 55, 15, "C/R string      "},        // Left from File: Other
      {Times(6, kRight), 1, 4, 3, 1, 8, 21, 3, 17, "Save & Exit"},      // Right from Other: File
      {kDown + kRight, 10, 5, 3, 10, 4, 19, 12, 15, "Bulletins File"},  // opened on item 1
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Run(c.keys), kWaiting);
    SCOPED_TRACE(c.firstItem);
    EXPECT_TRUE(RunHasAttr(2, c.titleCol, c.titleLen, 0x9F));
    EXPECT_EQ(Attr(c.titleCol + c.titleLen, 2), 0x1F);
    // The last column and row inside the box. For File, 1 + 21 - 1 is column 21 and 3 + 8 - 1 is
    // row 10.
    const int right = c.left + c.width - 1, bottom = c.top + c.height - 1;
    EXPECT_EQ(screen().CharAt(c.left, c.top), 0xDB);
    EXPECT_EQ(screen().CharAt(right, bottom), 0xDB);
    EXPECT_EQ(screen().CharAt(right - 1, bottom), 0xDC);
    EXPECT_EQ(Attr(right, c.top), 0x01);
    // The shadow lies one row down and two columns to the right. For File it shows in columns 22
    // and 23 from row 4 on, and along row 11 from column 3; column 2 of row 11 stays clear.
    EXPECT_EQ(Attr(right + 1, c.top + 1), kShadowAttr);
    EXPECT_EQ(Attr(right + 2, bottom + 1), kShadowAttr);
    EXPECT_EQ(Attr(c.left + 2, bottom + 1), kShadowAttr);
    EXPECT_NE(Attr(c.left + 1, bottom + 1), kShadowAttr);
    EXPECT_EQ(Text(4, c.itemCol, c.firstItem.size()), c.firstItem);
    EXPECT_TRUE(RunHasAttr(4, c.itemCol, c.hlWidth, 0x9F));
    EXPECT_NE(Attr(c.itemCol + c.hlWidth, 4), 0x9F);
    // The second entry must be plain over the same width, so the menu has opened with its first
    // entry highlighted and no other beside it.
    EXPECT_TRUE(RunHasAttr(5, c.itemCol, c.hlWidth, 0x0F));
  }
}

TEST_F(BrimSetTest, TogglesAreRedrawnInPlace) {
  ConfigRecord c = Defaults();
  // Values that a flip never stores: 7 shows as YES and flips to 0, and SwitchBulletinMode leaves
  // a mode of 3 alone. They tell a value that was kept from one that was tidied up.
  c.GetRaAlias = 7;
  c.BulletinMode = 3;
  WriteFile("Brimlet.Cfg", Bytes(c));

  ASSERT_EQ(Run(Times(2, kRight)), kWaiting);
  EXPECT_EQ(Text(5, 22, 22), "Get RA Alias       YES");
  EXPECT_EQ(Text(15, 22, 22), "Bulletin Mode         ");  // no text for a mode of 3
  // This run ends while waiting and saves nothing, so the next one finds 7 and 3 in the file
  // again.
  ASSERT_EQ(Run(Times(2, kRight) + kEnter + kDown + kEnter), kWaiting);
  EXPECT_EQ(Text(4, 22, 22), "Pick Alias         NO ");
  EXPECT_EQ(Text(5, 22, 22), "Get RA Alias       NO ");
  EXPECT_TRUE(RunHasAttr(5, 22, 22, 0x9F));  // the highlight stays on the entry
  EXPECT_TRUE(RunHasAttr(4, 22, 22, 0x0F));

  // Enter twice takes PickAlias from 1 to 0 and back to 1. Up from the first entry wraps to the
  // last, Bulletin Mode, where Enter changes nothing.
  ASSERT_EQ(Run(Times(2, kRight) + kEnter + kEnter + kUp + kEnter + Times(2, kLeft) + kSaveAndExit),
            0);
  ConfigRecord saved = Saved();
  EXPECT_EQ(saved.PickAlias, 1);  // twice: back where it was
  // Still 7 and not 1: an entry that was not flipped is saved with the byte it had.
  EXPECT_EQ(saved.GetRaAlias, 7);
  EXPECT_EQ(saved.BulletinMode, 3);

  // Up wraps to Bulletin Mode, the first Down wraps back to Pick Alias and the second reaches Get
  // RA Alias, whose 7 flips to 0.
  ASSERT_EQ(Run(Times(2, kRight) + kUp + kEnter + kDown + kDown + kEnter), kWaiting);
  EXPECT_EQ(Text(15, 22, 22), "Bulletin Mode         ");
  EXPECT_EQ(Text(5, 22, 22), "Get RA Alias       NO ");
}

// Neither run saves, so both start from the default mode 1: one Enter gives 2, shown as MULTI, and
// two give 1 again, shown as SINGLE.
TEST_F(BrimSetTest, BulletinModeSwitches) {
  ASSERT_EQ(Run(Times(2, kRight) + kUp + kEnter), kWaiting);
  EXPECT_EQ(Text(15, 22, 22), "Bulletin Mode    MULTI");
  ASSERT_EQ(Run(Times(2, kRight) + kUp + kEnter + kEnter), kWaiting);
  EXPECT_EQ(Text(15, 22, 22), "Bulletin Mode   SINGLE");
}

// Each case makes one edit, walks back to File and saves. Values outside a field's limits are
// expected as the editors store them: 99999 becomes 65535, a length of 20 becomes 15, and the
// eighth background colour, DarkGray, becomes 0.
TEST_F(BrimSetTest, EditsThroughTheMenusReachTheFileOnSave) {
  const struct {
    const char* what;
    // Ctrl-Y empties the field first. Without it the typed text joins the old one, as in the no
    // abort string case, where x follows the character 2.
    std::string keys;  // from the bar's first title to the end of the edit, ending on title t
    // Counted from 1 for File, so title - 1 presses of Left lead back there: five from Other,
    // which is 6.
    int title;
    std::function<void(ConfigRecord&)> expect;
  } cases[] = {
      {"bulletin file in small letters", kRight + kEnter + kCtrlY + "news" + kEnter, 2,
       [](ConfigRecord& c) { c.BulletinFile = "NEWS"; }},
      {"database file", kRight + kDown + kEnter + kCtrlY + "c:\\notes.dat" + kEnter, 2,
       [](ConfigRecord& c) { c.DatabaseFile = "C:\\NOTES.DAT"; }},
      {"pick alias", Times(2, kRight) + kEnter, 3, [](ConfigRecord& c) { c.PickAlias = 0; }},
      {"bulletin mode", Times(2, kRight) + kUp + kEnter, 3,
       [](ConfigRecord& c) { c.BulletinMode = 2; }},
      {"bbs name as typed", Times(3, kRight) + kEnter + kCtrlY + "my bbs" + kEnter, 4,
       [](ConfigRecord& c) { c.BbsName = "my bbs"; }},
      {"sysop name", Times(3, kRight) + kDown + kEnter + kCtrlY + "Jo" + kEnter, 4,
       [](ConfigRecord& c) { c.SysopName = "Jo"; }},
      {"header background DarkGray", Times(4, kRight) + Times(3, kDown) + kEnter + kUp + kEnter, 5,
       [](ConfigRecord& c) { c.ColorHeaderBackground = 0; }},
      {"blocks", Times(4, kRight) + kUp + kUp + kEnter + kUp + kEnter, 5,
       [](ConfigRecord& c) { c.ColorBlocks = 11; }},
      {"c/r string", Times(5, kRight) + kEnter + kCtrlY + "|P" + kEnter, 6,
       [](ConfigRecord& c) { c.CrString = "|P"; }},
      {"no abort string", Times(5, kRight) + kDown + kEnter + "x" + kEnter, 6,
       [](ConfigRecord& c) { c.NoAbortString = "\x02x"; }},
      {"delay string", Times(5, kRight) + Times(2, kDown) + kEnter + kCtrlY + kEnter, 6,
       [](ConfigRecord& c) { c.DelayString = ""; }},
      {"line type", Times(5, kRight) + Times(3, kDown) + kEnter + kUp + kEnter, 6,
       [](ConfigRecord& c) { c.LineType = std::string(LineTypeDouble); }},
      {"header text", Times(5, kRight) + Times(4, kDown) + kEnter + "Hi all" + kEnter, 6,
       [](ConfigRecord& c) { c.HeaderText = "Hi all"; }},
      {"sysop security", Times(5, kRight) + Times(5, kDown) + kEnter + kCtrlY + "99999" + kEnter, 6,
       [](ConfigRecord& c) { c.SysopSecurity = 65535; }},
      {"max msg length", Times(5, kRight) + Times(6, kDown) + kEnter + kCtrlY + "20" + kEnter, 6,
       [](ConfigRecord& c) { c.MaxMsgLength = 15; }},
      {"strike symbol", Times(5, kRight) + kUp + kEnter + "\b#" + kEnter, 6,
       [](ConfigRecord& c) { c.StrikeSymbol = '#'; }},
      {"esc in an editor", Times(3, kRight) + kEnter + kCtrlY + "zz" + kEsc, 4,
       [](ConfigRecord&) {}},
  };
  for (const auto& c : cases) {
    // A fresh file for each case, or the edits of the cases before would show in the comparison.
    std::filesystem::remove(Path("Brimlet.Cfg"));
    ASSERT_EQ(Run(c.keys + Times(c.title - 1, kLeft) + kSaveAndExit), 0) << c.what;
    // The record as it was read back from the new file, so a shortened text leaves the rest of
    // the default behind.
    ConfigRecord expected = ConfigRecord::FromBytes(Defaults().ToBytes());
    c.expect(expected);
    EXPECT_EQ(ReadFile("Brimlet.Cfg"), Bytes(expected)) << c.what;
  }
}

// Edits are made in memory and reach the file only through a save. The first run drops them all;
// the second saves one edit midway and drops the next.
TEST_F(BrimSetTest, ExitWithoutSaveLeavesTheFileAsItWas) {
  ConfigRecord c = Defaults();
  c.BbsName = "A rather long board name";
  ConfigBytes b = c.ToBytes();
  b[450] = 0x77;  // the reserved byte and the bytes after the texts are carried along
  WriteFile("Brimlet.Cfg", std::string(b.begin(), b.end()));
  // Reading the changed bytes back is what brings byte 450 into the record; c was built before
  // that byte was set and does not hold it.
  c = ConfigRecord::FromBytes(b);
  c.BbsName = "Short";
  ConfigBytes afterSave = c.ToBytes();
  const std::string original = ReadFile("Brimlet.Cfg");

  // Changes a text and flips a toggle before leaving, so two kinds of edit have to be dropped.
  ASSERT_EQ(Run(Times(3, kRight) + kEnter + kCtrlY + "Short" + kEnter + Times(3, kLeft) +
                Times(2, kRight) + kEnter + Times(2, kLeft) + kExitWithoutSave),
            0);
  EXPECT_EQ(ReadFile("Brimlet.Cfg"), original);
  EXPECT_EQ(Text(2, 1, 61), "Thank you for using Brimlet v0.60 Sysop Configuration Utility");
  // The program had turned blinking off and hidden the cursor, and puts both back as it leaves.
  EXPECT_TRUE(screen().BlinkEnabled());
  EXPECT_TRUE(screen().CursorVisible());

  // Saved, then left without saving: what was saved stays, what came after is dropped.
  ASSERT_EQ(Run(Times(3, kRight) + kEnter + kCtrlY + "Short" + kEnter + Times(3, kLeft) +
                kSaveWithoutExit + Times(2, kRight) + kEnter + Times(2, kLeft) + kExitWithoutSave),
            0);
  EXPECT_EQ(ReadFile("Brimlet.Cfg"), std::string(afterSave.begin(), afterSave.end()));
  // The name's length byte is at 82 and its text starts at 83. "Short" overwrites 83 to 87, so 88
  // keeps the sixth character of "A rather long board name", the h.
  EXPECT_EQ(afterSave[82 + 1 + 5], 'h');  // "A rather ...": the rest of the longer name stays
}

TEST_F(BrimSetTest, AnEntryComesBackHighlighted) {
  // Saving without leaving is the second entry, on row 5, and the menu returns to it instead of
  // its first entry.
  ASSERT_EQ(Run(kSaveWithoutExit), kWaiting);
  EXPECT_TRUE(RunHasAttr(5, 3, 17, 0x9F));
  EXPECT_TRUE(RunHasAttr(4, 3, 17, 0x0F));
  ASSERT_EQ(Run(Times(5, kRight) + Times(6, kDown) + kEnter + kEsc), kWaiting);
  // Six presses of Down reach the seventh entry, on row 4 + 6 = 10.
  EXPECT_TRUE(RunHasAttr(10, 55, 15, 0x9F));  // Max Msg Length
  EXPECT_EQ(screen().CharAt(50, 4), ' ');     // its box is gone again
  // A text field leaves its prompt box's inside as the window; the pull-down is drawn over the
  // whole screen all the same.
  ASSERT_EQ(Run(kRight + kDown + kEnter + kEsc), kWaiting);
  EXPECT_EQ(Text(5, 12, 13), "Database File");
  EXPECT_TRUE(RunHasAttr(5, 12, 15, 0x9F));
  EXPECT_EQ(screen().CharAt(10, 12), ' ');  // the prompt box is gone again
}

TEST_F(BrimSetTest, ProgramInfoBoxWaitsForAKey) {
  ASSERT_EQ(Run(Times(3, kDown) + kEnter), kWaiting);
  // The box runs from column 16, row 10 to column 75, row 23, which leaves 58 columns inside, 17
  // to 74.
  EXPECT_EQ(screen().CharAt(16, 10), 0xDB);
  EXPECT_EQ(screen().CharAt(75, 23), 0xDB);
  EXPECT_EQ(Text(11, 17, 45), std::string(12, ' ') + "Brimlet v0.60 Program Information");
  EXPECT_EQ(Text(12, 17, 58), std::string(58, '\xC4'));
  EXPECT_TRUE(RunHasAttr(12, 17, 58, 0x01));
  // Every line fits inside the box with a blank to spare: none wraps onto the next.
  for (int row = 13; row <= 22; ++row) {
    EXPECT_EQ(screen().CharAt(74, row), ' ') << "row " << row << ": " << Text(row, 17, 58);
    EXPECT_EQ(screen().CharAt(17, row), ' ') << "row " << row << ": " << Text(row, 17, 58);
  }
  EXPECT_EQ(Text(22, 17, 58).find("Press any key to return to the menu"), 15u);
  // If only the NUL of the key were read, its scan code would stay in the queue and reach the menu
  // as a key of its own.
  ASSERT_EQ(Run(Times(3, kDown) + kEnter + kUp), kWaiting);  // an extended key is taken whole
  EXPECT_EQ(screen().CharAt(16, 10), 0xDC);                  // the File menu's bottom edge again
  EXPECT_EQ(screen().CharAt(75, 23), ' ');
  // Row 7 is the fourth entry, Program Info, the one that opened the box.
  EXPECT_TRUE(RunHasAttr(7, 3, 17, 0x9F));
}

TEST_F(BrimSetTest, DefaultColourSettings) {
  ConfigRecord c = Defaults();
  // Gives every colour in the table the same value through its member pointer, so an entry added
  // to the table is covered without a change here.
  for (const ColourEntry& e : kColourEntryTable) c.*e.field = 3;
  WriteFile("Brimlet.Cfg", Bytes(c));
  // Up from the first entry of Colors wraps to the last one, which resets the colours.
  ASSERT_EQ(Run(Times(4, kRight) + kUp + kEnter), kWaiting);
  EXPECT_NE(screen().RowText(25).find("Default color settings now being used - Press a key"),
            std::string::npos);
  EXPECT_EQ(Text(14, 6, 68),
            "  Colors have now been reset to their original installation settings");
  // The x answers the prompt for a key. Without it the first Left would be taken as the answer,
  // and the menu bar would stop one title short of File.
  ASSERT_EQ(Run(Times(4, kRight) + kUp + kEnter + "x" + Times(4, kLeft) + kSaveAndExit), 0);
  EXPECT_EQ(ReadFile("Brimlet.Cfg"), Bytes(Defaults()));
}

TEST_F(BrimSetTest, RefusesAConfigurationOfAnotherSize) {
  // An empty file counts as one of another size, not as a missing one to be created with defaults.
  for (std::size_t size : {460, 462, 435, 0}) {
    const std::string bytes(size, 'c');
    WriteFile("Brimlet.Cfg", bytes);
    // Wipes what the run before showed, so that ScreenHas cannot find an old message.
    screen().ClrScr();
    // The refusal is an ordinary exit with code 0; only the screen tells it from a normal end.
    ASSERT_EQ(Run(""), 0) << size;
    EXPECT_EQ(ReadFile("Brimlet.Cfg"), bytes);
    EXPECT_TRUE(
        ScreenHas("\xFA Version Conflict - Brimlet.Cfg is not compatible with Brimlet v0.60 \xFA"));
    EXPECT_TRUE(ScreenHas("\xFA You must run BrimConv.EXE if you are upgrading from v0.50. \xFA"));
  }
}

TEST_F(BrimSetTest, ChecksTheNoteDatabaseSize) {
  ConfigRecord c = Defaults();
  c.DatabaseFile = "notes/brim.dat";
  WriteFile("Brimlet.Cfg", Bytes(c));
  // Whole multiples of 4109 bytes are accepted, none at all included. 4110 is one byte too many
  // and is refused.
  for (std::size_t size : {0, 4109, 3 * 4109}) {
    WriteFile("notes/brim.dat", std::string(size, 'n'));
    EXPECT_EQ(Run(""), kWaiting) << size;
  }
  WriteFile("notes/brim.dat", std::string(4110, 'n'));
  screen().ClrScr();
  ASSERT_EQ(Run(""), 0);
  // The file name is shown in capitals although the configuration holds it in small letters.
  EXPECT_TRUE(ScreenHas("\xFA NOTES/BRIM.DAT is corrupt or invalid \xFA"));
  EXPECT_TRUE(ScreenHas("\xFA Please delete it so that Brimlet can function properly \xFA"));
  EXPECT_EQ(ReadFile("Brimlet.Cfg"), Bytes(c));
  // BrimSet only advises deleting the database; the file keeps its 4110 bytes.
  EXPECT_EQ(ReadFile("notes/brim.dat").size(), 4110u);
}

TEST_F(BrimSetTest, CreationTakesWhatRemoteAccessOffers) {
  std::string ra(kRaConfigSize, '\0');
  // Writes a text as a length byte followed by its characters: "Jo Sysop" gives 8 and then eight
  // characters. As many characters are replaced as are put in, so the file keeps its size.
  auto put = [&](std::size_t at, const std::string& s) {
    ra[at] = static_cast<char>(s.size());
    ra.replace(at + 1, s.size(), s);
  };
  put(kRaBulletinDirOffset, "C:\\RA\\TXT\\");
  put(kRaBbsNameOffset, "Harbour BBS");
  put(kRaSysopNameOffset, "Jo Sysop");
  WriteFile("ra/config.ra", ra);
  pc_.dos().SetEnv("RA", dir_ + "/ra");
  // Leaves without saving, so what the file holds was written when it was created.
  ASSERT_EQ(Run(kExitWithoutSave), 0);
  ConfigRecord expected = Defaults();
  expected.BbsName = "Harbour BBS";
  expected.SysopName = "Jo Sysop";
  // The directory from RemoteAccess already ends in a backslash, and NEWS follows it directly.
  expected.BulletinFile = "C:\\RA\\TXT\\NEWS";
  EXPECT_EQ(ReadFile("Brimlet.Cfg"), Bytes(expected));
  EXPECT_EQ(ReadFile("Brimlet.Cfg").substr(0, 2), "\xFA ");
  // Character 26 is the DOS end-of-file mark, here after the 80 characters at the head of the
  // file.
  EXPECT_EQ(ReadFile("Brimlet.Cfg")[80], '\x1A');
}

// Brimlet.Cfg appears whole or not at all: a disk that fills while it is written leaves no short
// file that every later start would refuse as another version.
TEST_F(BrimSetTest, CreationWritesTheWholeFileOrNone) {
  // With room for 0 bytes nothing can be written; with 300 the write breaks off inside the record.
  for (int64_t room : {0, 300}) {
    SCOPED_TRACE(room);
    pc_.dos().InjectDiskFault({"Brimlet.Cfg", false, room});
    // Called directly because Run has no result that stands for a RunError.
    EXPECT_THROW(RunBrimSet(), plat::RunError);
    pc_.dos().ClearDiskFaults();
    // The directory must be quite empty, so a partly written file under another name would fail
    // the test as well.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
  }
}

TEST_F(BrimSetTest, DatabaseReaderNeedsTheDatabase) {
  // Five presses of Down reach the sixth entry, on row 9, and the highlight has to be there still
  // after Enter.
  ASSERT_EQ(Run(Times(5, kDown) + kEnter), kWaiting);  // no BRIMLET.DAT: nothing happens
  EXPECT_TRUE(RunHasAttr(9, 3, 17, 0x9F));
}

// BrimSet edits the door's home, found as the door finds it, and its title names that folder;
// with neither --home nor QUVEL it edits the current directory under the title screen of old.
TEST_F(BrimSetTest, EditsTheDoorsHomeAndNamesIt) {
  std::filesystem::create_directories(dir_ + "/cwd");
  std::filesystem::create_directories(dir_ + "/door");
  std::filesystem::create_directories(dir_ + "/other");
  pc_.dos().SetCurrentDir(dir_ + "/cwd");
  struct Case {
    std::optional<std::string> quvel, homeOption;
    std::string folder;  // where the files are, under dir_
    bool named;          // the title names it
  };
  const Case cases[] = {
      {dir_ + "/DOOR", std::nullopt, "door", true},  // matched whatever its case, as by the door
      {dir_ + "/door", dir_ + "/other/", "other", true},
      {std::nullopt, dir_ + "/door", "door", true},
      {std::nullopt, std::nullopt, "cwd", false},
      {"", std::nullopt, "cwd", false},
  };
  NoteRecord note = NewNoteRecord("Brimlet", "0.60");
  note.AuthorName = "Homer";
  NoteBytes noteBytes = note.ToBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    pc_.dos().SetEnv("QUVEL", c.quvel);
    WriteFile(c.folder + "/BRIMLET.DAT", std::string(noteBytes.begin(), noteBytes.end()));
    ASSERT_EQ(Run("", c.homeOption), kWaiting);
    EXPECT_EQ(ReadFile(c.folder + "/Brimlet.Cfg"), Bytes(Defaults()));
    // The current directory gets a configuration only when it is itself the home.
    EXPECT_EQ(std::filesystem::exists(dir_ + "/cwd/Brimlet.Cfg"), c.folder == "cwd");
    // The title shows the folder as it is named on disk, with one slash at the end: /DOOR, /door
    // and /other/ appear as /door/ and /other/.
    const std::string shown = " Folder: " + dir_ + "/" + c.folder + "/";
    EXPECT_EQ(Text(17, 21, static_cast<int>(shown.size())),
              c.named ? shown : std::string(shown.size(), ' '));
    // The File menu's Locked Users and Database Reader work on the home's files too.
    ASSERT_EQ(Run(Times(4, kDown) + kEnter + kEsc + kDown + kEnter, c.homeOption), kWaiting);
    // Opening Locked Users is enough to create this list in the home. Esc then leads back to the
    // menu, and one Down reaches the Database Reader.
    EXPECT_EQ(ReadFile(c.folder + "/NoNote.cfg").size(), 7751u);
    EXPECT_TRUE(ScreenHas("Author of Message : Homer"));
    // Two cases use door and two use cwd, so files left behind would let the later one pass on the
    // earlier one's work.
    for (const char* name : {"Brimlet.Cfg", "NoNote.cfg", "BRIMLET.DAT"})
      std::filesystem::remove(Path(c.folder + "/" + name));
  }
}

}  // namespace

}  // namespace brimset
