/*
 * Checks the toolkit's drawing and key handling cell by cell on a simulated PC screen. Tests that
 * must show a cell was left alone paint a letter pattern first, then compare characters and
 * attributes against it. The list tests queue their keys before the call, because PickList and
 * PullDown return only once a key ends them. Argument order differs between helpers: CharAt, Attr
 * and PatternChar take the column first, Text and RunHasAttr the row first.
 */
#include "cfgutil/toolkit.h"

#include <gtest/gtest.h>

#include "support/sim_pc_test_util.h"

namespace brimset {

namespace {

class ToolkitTest : public SimPcTest {
 protected:
  // Paints the screen with a recognisable pattern: row r, column c holds 'a' + (r + c) % 26.
  void Pattern() {
    for (int r = 1; r <= plat::kRows; ++r)
      for (int c = 1; c <= plat::kCols; ++c)
        screen().PokeCell(c, r, static_cast<uint8_t>('a' + (r + c) % 26), 0x07);
  }
  // Must keep the same formula as Pattern: column 10 of row 3 gives 13, the letter "n".
  uint8_t PatternChar(int c, int r) { return static_cast<uint8_t>('a' + (r + c) % 26); }
};

TEST_F(ToolkitTest, HalfBlockBoxDrawsFrameAndFill) {
  Pattern();
  // The box covers rows 3 to 6 and columns 10 to 15, so columns 9 and 16 are its nearest
  // neighbours.
  HalfBlockBox(3, 10, 4, 6, 0x01, 0x0F, true);
  EXPECT_EQ(Text(3, 10, 6), "\xDB\xDF\xDF\xDF\xDF\xDB");
  EXPECT_EQ(Text(4, 10, 6), "\xDD    \xDE");
  EXPECT_EQ(Text(5, 10, 6), "\xDD    \xDE");
  EXPECT_EQ(Text(6, 10, 6), "\xDB\xDC\xDC\xDC\xDC\xDB");
  EXPECT_TRUE(RunHasAttr(3, 10, 6, 0x01));
  EXPECT_EQ(Attr(10, 4), 0x01);
  EXPECT_TRUE(RunHasAttr(4, 11, 4, 0x0F));
  EXPECT_EQ(screen().CharAt(9, 4), PatternChar(9, 4));  // nothing outside the box
  EXPECT_EQ(screen().CharAt(16, 4), PatternChar(16, 4));
  EXPECT_EQ(screen().CursorCol(), 1);
  EXPECT_EQ(screen().CursorRow(), 1);

  // Without the flag the interior keeps what was there.
  HalfBlockBox(10, 10, 3, 4, 0x01, 0x0F, false);
  EXPECT_EQ(screen().CharAt(11, 11), PatternChar(11, 11));
}

TEST_F(ToolkitTest, BoxBelowTwoRowsOrColumnsDrawsNothing) {
  Pattern();
  // One size fails on height alone, one on width alone and one on both.
  for (auto [h, w] : {std::pair{1, 10}, {10, 1}, {0, 0}}) HalfBlockBox(5, 5, h, w, 1, 15, true);
  for (int r = 5; r <= 14; ++r)
    for (int c = 5; c <= 14; ++c) ASSERT_EQ(screen().CharAt(c, r), PatternChar(c, r));
}

TEST_F(ToolkitTest, WholeScreenBoxDoesNotScroll) {
  // The frame ends in the screen's last cell, where ordinary console output would scroll the
  // screen up a row.
  HalfBlockBox(1, 1, 25, 80, 0x01, 0x0F, true);
  EXPECT_EQ(screen().CharAt(1, 1), 0xDB);
  EXPECT_EQ(screen().CharAt(2, 1), 0xDF);  // the top edge is still on row 1
  EXPECT_EQ(screen().CharAt(80, 25), 0xDB);
  EXPECT_EQ(screen().CharAt(40, 25), 0xDC);
  EXPECT_EQ(screen().CharAt(80, 24), 0xDE);
}

TEST_F(ToolkitTest, BoxInsideAWindowIsRelativeToIt) {
  // The window starts at column 11, row 6, so relative column 3 of row 2 is screen cell 13, 7. The
  // box is 4 wide and 3 high, which puts its far corner at 16, 9.
  screen().Window(11, 6, 40, 20);
  HalfBlockBox(2, 3, 3, 4, 0x01, 0x0F, true);
  EXPECT_EQ(screen().CharAt(13, 7), 0xDB);
  EXPECT_EQ(screen().CharAt(16, 9), 0xDB);
  EXPECT_EQ(screen().WhereX(), 1);
  EXPECT_EQ(screen().WhereY(), 1);
  EXPECT_EQ(screen().GetWindow().left, 11);
}

TEST_F(ToolkitTest, ShadowKeepsCharactersAndBoxLeavesTwoStrips) {
  Pattern();
  // The shadow takes rows 4 to 7 and columns 12 to 17. The box then covers rows 3 to 6 and columns
  // 10 to 15, leaving row 7 and columns 16 and 17 showing.
  BoxShadow(3, 10, 4, 6);
  HalfBlockBox(3, 10, 4, 6, 0x01, 0x0F, true);
  // Under the box: one row high, from two columns right of its left edge.
  for (int c = 12; c <= 17; ++c) {
    EXPECT_EQ(screen().CharAt(c, 7), PatternChar(c, 7)) << c;
    EXPECT_EQ(Attr(c, 7), kShadowAttr) << c;
  }
  // To the right: two columns wide, from one row below its top.
  for (int r = 4; r <= 7; ++r)
    for (int c = 16; c <= 17; ++c) {
      EXPECT_EQ(screen().CharAt(c, r), PatternChar(c, r));
      EXPECT_EQ(Attr(c, r), kShadowAttr);
    }
  EXPECT_EQ(Attr(16, 3), 0x07);  // the row of the top edge casts no shadow to the right
  // Column 11 of row 7 lies under the box but left of where the shadow begins.
  EXPECT_EQ(Attr(11, 7), 0x07);
}

TEST_F(ToolkitTest, WriteAtAndFillRunKeepTheConsoleState) {
  screen().TextColor(14);
  screen().GotoXY(7, 9);
  WriteAt(5, 20, 0x1F, "Hello");
  EXPECT_EQ(Text(5, 20, 5), "Hello");
  EXPECT_TRUE(RunHasAttr(5, 20, 5, 0x1F));
  EXPECT_EQ(screen().TextAttr(), 14);

  // Set again because WriteAt restores the attribute but moves the cursor.
  screen().GotoXY(7, 9);
  FillRun(10, 75, 2, 10, '#', 0x4E);  // runs on past the right edge in reading order
  EXPECT_EQ(Text(10, 75, 6), "######");
  // These four cells are the tail of the run begun on row 10; columns 75 to 80 of this row belong
  // to the second run.
  EXPECT_EQ(Text(11, 1, 4), "####");
  EXPECT_EQ(Text(11, 75, 6), "######");
  EXPECT_EQ(screen().WhereX(), 7);
  EXPECT_EQ(screen().WhereY(), 9);
}

TEST_F(ToolkitTest, RecolourStopsAtTheWindowEdge) {
  Pattern();
  screen().Window(1, 1, 10, 10);
  // Asks for rows and columns 9 to 12, of which the window holds only 9 and 10, so four cells
  // change.
  Recolour(9, 9, 4, 4, 0x08);
  EXPECT_EQ(Attr(10, 10), 0x08);
  EXPECT_EQ(Attr(11, 10), 0x07);
  EXPECT_EQ(Attr(10, 11), 0x07);
  EXPECT_EQ(screen().CharAt(10, 10), PatternChar(10, 10));
}

const MenuTable kItems{"One", "Two", "Three", "Four"};

// One scripted run of a list: the keys are queued, the list starts on item start, and the return
// value is compared with result. The PickList cases give titleAfter as 0 and do not check it.
struct ListCase {
  const char* what;
  int start;
  std::vector<int> keys;  // a negative number is an extended key with that scan code
  int result;
  int titleAfter;  // the bar's current title afterwards (PullDown)
};

class ListTest : public ToolkitTest {
 protected:
  // Queues the keys in order. Ext takes the scan code of an extended key, and other values are
  // typed as single characters.
  void Script(const std::vector<int>& script) {
    for (int k : script)
      if (k < 0) Ext(static_cast<uint8_t>(-k));
      else keys().Type(std::string(1, static_cast<char>(k)));
  }
};

constexpr int kUp = -plat::kScanUp, kDown = -plat::kScanDown, kLeft = -plat::kScanLeft,
              kRight = -plat::kScanRight;

TEST_F(ListTest, PickListMovesWrapsAndChooses) {
  // In the typed case "P" and "H" have the values of the Down and Up scan codes, so the bar goes
  // 2, 3, 4 and back to 3.
  const ListCase cases[] = {
      {"enter keeps the current item", 2, {13}, 2, 0},
      {"down from the last wraps to the first", 4, {kDown, 13}, 1, 0},
      {"up from the first wraps to the last", 1, {kUp, 13}, 4, 0},
      {"typed H and P move too", 2, {'P', 'P', 'H', 13}, 3, 0},
      {"esc gives 0", 3, {kDown, 27}, 0, 0},
      {"other keys are ignored", 1, {'x', ' ', kLeft, kRight, 13}, 1, 0},
  };
  for (const ListCase& c : cases) {
    Script(c.keys);
    EXPECT_EQ(PickList(c.start, kItems, 4, 5, 3, 4, 8, 0x0F, 0x9F), c.result) << c.what;
  }
}

TEST_F(ListTest, PullDownChoosesIgnoresEscAndMovesTheBar) {
  const ListCase cases[] = {
      {"space chooses", 3, {' '}, 3, 1},
      {"esc is ignored", 1, {27, kDown, 13}, 2, 1},
      {"left from the first title wraps to the last", 2, {kLeft}, 0, 6},
      {"right from the last wraps to the first", 1, {kRight}, 0, 1},
      {"typed M is Right", 1, {'M'}, 0, 2},
      {"typed K is Left", 1, {'K'}, 0, 1},
  };
  // Set once, before the loop: each case starts from the title the one before it left, so their
  // order matters. The titles run 1, 1, 6, 1, 2, 1.
  SetCurrentBarTitle(1);
  for (const ListCase& c : cases) {
    Script(c.keys);
    EXPECT_EQ(PullDown(c.start, kItems, 4, 5, 3, 4, 8, 0x0F, 0x9F), c.result) << c.what;
    EXPECT_EQ(CurrentBarTitle(), c.titleAfter) << c.what;
  }
}

TEST_F(ListTest, HighlightRecoloursAndKeepsTheText) {
  Pattern();
  Ext(plat::kScanDown);  // then no more keys: the list waits with its highlight drawn
  pc_.SetTimeLimitMs(1000);
  // The time limit ends the wait for a key by an exception, which is the way out of the list with
  // its drawing still on the screen.
  EXPECT_THROW(PickList(1, kItems, 4, 5, 3, 4, 8, 0x0F, 0x9F), std::runtime_error);
  EXPECT_EQ(Text(3, 5, 3), "One");
  EXPECT_EQ(Text(4, 5, 3), "Two");
  EXPECT_TRUE(RunHasAttr(3, 4, 8, 0x0F));  // item 1 back to normal, the whole bar width
  EXPECT_TRUE(RunHasAttr(4, 4, 8, 0x9F));  // item 2, from the highlight column, 8 wide
  // The bar spans columns 4 to 11 while "Two" fills only 5 to 7, so its outer cells must keep the
  // pattern's letters.
  EXPECT_EQ(screen().CharAt(4, 4), PatternChar(4, 4));
  EXPECT_EQ(screen().CharAt(11, 4), PatternChar(11, 4));
  EXPECT_EQ(Attr(12, 4), 0x07);
}

TEST_F(ToolkitTest, MenuBarPlacesTitlesFiveApart) {
  const MenuTable titles{"File", "Paths", "Toggles", "Names", "Colors", "Other"};
  EXPECT_EQ(MenuBar(3, titles, 6, 80, 1, 2, 0x1F, 0x9F), 3);
  EXPECT_EQ(CurrentBarTitle(), 3);
  // Each start is the one before plus the title's length plus 5: "Toggles" at 20 gives 20 + 7 + 5
  // = 32.
  const int columns[] = {1, 10, 20, 32, 42, 53};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Text(2, columns[k], titles[k].size()), titles[k]);
  EXPECT_TRUE(RunHasAttr(2, 1, 19, 0x1F));
  EXPECT_TRUE(RunHasAttr(2, 20, 7, 0x9F));  // "Toggles", its length wide
  EXPECT_TRUE(RunHasAttr(2, 27, 54, 0x1F));
  EXPECT_EQ(Text(2, 59, 22), std::string(22, ' '));
}

TEST_F(ToolkitTest, HelpLineCentresAndClears) {
  // A small window is set first to show that HelpLine still reaches row 25 and leaves the whole
  // screen as the window.
  screen().Window(10, 10, 20, 20);
  HelpLine("Press a key");  // 11 characters: 40 - 5 blanks first
  EXPECT_EQ(Text(25, 36, 11), "Press a key");
  EXPECT_EQ(Text(25, 1, 35), std::string(35, ' '));
  EXPECT_EQ(Attr(1, 25), 0x0F);
  EXPECT_TRUE(screen().CursorVisible());
  EXPECT_EQ(screen().GetWindow().left, 1);

  // 40 - 38 = 2 blanks and 77 characters end in column 79, one short of the cell whose writing
  // would scroll.
  HelpLine(std::string(77, ' '));
  EXPECT_EQ(screen().RowText(25), std::string(80, ' '));
  EXPECT_EQ(screen().CursorRow(), 25);  // no scroll: the line is still the last row
}

TEST_F(ToolkitTest, PromptBoxesFrameTheirTitleAndLeaveTheirInsideAsWindow) {
  PromptBox("BBS Name");
  EXPECT_EQ(screen().CharAt(10, 12), 0xDB);
  EXPECT_EQ(screen().CharAt(71, 16), 0xDB);
  // The literal is split after the first character because "B" is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(Text(12, 12, 10),
            "\xDD"
            "BBS Name\xDE");
  EXPECT_EQ(Attr(12, 12), 0x01);
  EXPECT_EQ(Attr(21, 12), 0x01);
  // The box ends in column 71, so its shadow reaches column 73 and starts on row 13.
  EXPECT_EQ(Attr(73, 13), kShadowAttr);
  plat::TextWindow w = screen().GetWindow();
  EXPECT_EQ((std::array{w.left, w.top, w.right, w.bottom}), (std::array{11, 13, 70, 15}));
  EXPECT_EQ(screen().TextAttr(), 0x0F);

  screen().Window(1, 1, 80, 25);
  WidePromptBox("");
  EXPECT_EQ(screen().CharAt(5, 12), 0xDB);
  EXPECT_EQ(screen().CharAt(76, 12), 0xDB);
  // Column 7 is where the left half block before a title would stand.
  EXPECT_EQ(screen().CharAt(7, 12), 0xDF);  // no title
  w = screen().GetWindow();
  EXPECT_EQ((std::array{w.left, w.top, w.right, w.bottom}), (std::array{6, 13, 75, 15}));
}

TEST_F(ToolkitTest, ScreenStashRestoresEveryCell) {
  Pattern();
  // The 80 by 25 cells take two bytes each, so offset 4000 is the first byte after the screen,
  // which the stash must hold too.
  screen().Memory()[4000] = 0x55;
  SaveScreenStash();
  HalfBlockBox(1, 1, 25, 80, 1, 15, true);
  screen().Memory()[4000] = 0;
  RestoreScreenStash();
  for (int r = 1; r <= plat::kRows; ++r)
    for (int c = 1; c <= plat::kCols; ++c) ASSERT_EQ(screen().CharAt(c, r), PatternChar(c, r));
  EXPECT_EQ(screen().Memory()[4000], 0x55);
}

TEST_F(ToolkitTest, CursorShapes) {
  HideCursor();
  EXPECT_FALSE(screen().CursorVisible());
  ShowCursor();
  EXPECT_TRUE(screen().CursorVisible());
  EXPECT_EQ(screen().CursorStartLine(), 6);
  EXPECT_EQ(screen().CursorEndLine(), 7);
  EXPECT_EQ(MakeAttr(15, 1), 0x1F);
}

}  // namespace

}  // namespace brimset
