#include "support/driver_test_fixture.h"

namespace driver {

namespace {

class StatusLineTest : public DriverTest {};

// Each case varies alias, rate, node, multitasker and emulation together. Expected texts often
// include the blanks on both sides, which also proves that a field does not run over its
// neighbours.
TEST_F(StatusLineTest, StatusLineLayout) {
  struct Case {
    const char* name;
    const char* alias;
    int32_t rate;
    bool showNode;
    uint8_t node, multitasker, emulation;
    std::vector<std::pair<int, std::string>> cells;  // text expected from a column on
  };
  const Case cases[] = {
      {"John Smith",
       "JOHN SMITH",
       2400,
       false,
       1,
       MtNone,
       EmuAnsi,
       {{1, " John Smith "}, {50, "2400 Ansi"}, {44, "    "}, {61, "KP:      TL: "}}},
      {"John Smith",
       "Wizard",
       14400,
       false,
       1,
       MtDesqview,
       EmuPlain,
       {{1, " Wizard  John Smith "}, {44, "  DV 14400 Mono"}}},
      {"John Smith",
       "John Smith",
       0,
       true,
       12,
       MtOs2,
       EmuAvatar,
       {{36, " Node12 OS/2 Local Avt0 "}}},
      {"A very long name that runs on and on",
       "",
       0,
       false,
       1,
       MtWindows,
       EmuAnsi,
       {{1, "   A very long name that "}, {44, " Win"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    DriverStartup();
    // The settings are stored after DriverStartup and before OpenLink, so they are in place when
    // the session's line is drawn.
    DriverState.ShowNode = c.showNode;
    DriverState.NodeNumber = c.node;
    DriverState.Multitasker = c.multitasker;
    OpenLink(1, c.rate, c.rate, c.name, c.alias, 3600, c.emulation, 25);
    for (const auto& [col, text] : c.cells)
      EXPECT_EQ(Cells(col, 25, static_cast<int>(text.size())), text) << col;
    // The label text starts at 61, which puts "TL:" at 70 to 72; the rest of the row up to column
    // 80 must be blank.
    EXPECT_EQ(Cells(70, 25, 11), "TL:        ");
  }
  // Colours of the fields.
  EXPECT_EQ(screen().AttrAt(1, 25), 27);
  // These checks see the last case, whose alias is empty: the name therefore starts at column 4,
  // after the two blanks that follow the alias.
  EXPECT_EQ(screen().AttrAt(4, 25), 30);
  EXPECT_EQ(screen().AttrAt(61, 25), 25);
  EXPECT_EQ(screen().AttrAt(45, 25), 25);
}

TEST_F(StatusLineTest, AliasIsDrawnInItsOwnColour) {
  OpenLink(1, 0, 0, "John Smith", "Wizard", 3600, EmuAnsi, 25);
  EXPECT_EQ(screen().AttrAt(2, 25), 31);
  // The alias and its two blanks fill columns 2 to 9, so column 10 is the first cell in the name's
  // colour.
  EXPECT_EQ(screen().AttrAt(10, 25), 30);
}

TEST_F(StatusLineTest, IdentLineAboveARow25StatusLine) {
  DriverState.ShowIdentLine = true;
  OpenLocal(25);
  EXPECT_EQ(screen().RowText(24), PadRight(" Ravelin Driver Unit v1.01  by Orvel Quint  ", 80));
  // Column 80 lies beyond the text, so this shows that the padding is coloured too.
  EXPECT_EQ(screen().AttrAt(80, 24), 27);

  DriverState.IdentVersion = "0.00";
  DriverState.IdentName = "";
  DriverState.IdentAuthor = "";
  DriverState.IdentExtra = std::string(21, 'x');
  // Going to row 0 and back, with a DriverReady after each store, takes the line down and draws it
  // again with the changed texts.
  DriverState.StatusRow = 0;
  DriverReady();
  DriverState.StatusRow = 25;
  DriverReady();
  // Version "0.00" drops the " v" part, and with name and author empty just the fixed blanks and
  // "by" stand before the extra text.
  EXPECT_EQ(screen().RowText(24), PadRight("   by   " + std::string(21, 'x'), 80));
}

// Storing the row draws nothing by itself; the SendRaw that follows picks up the change.
TEST_F(StatusLineTest, StoringStatusRowMovesTheLineAtTheNextDriverCall) {
  OpenLocal(25);
  EXPECT_EQ(screen().GetWindow().bottom, 23);
  DriverState.StatusRow = 1;
  SendRaw("");
  EXPECT_EQ(screen().RowText(25), std::string(80, ' '));
  // The abandoned row is blanked in attribute 7, not in the status line's own colour.
  EXPECT_EQ(screen().AttrAt(1, 25), 7);
  EXPECT_EQ(Cells(1, 1, 12), " John Smith ");
  EXPECT_EQ(screen().GetWindow().top, 3);
  EXPECT_EQ(screen().GetWindow().bottom, 25);

  DriverState.StatusRow = 0;
  SendRaw("");
  EXPECT_EQ(screen().RowText(1), std::string(80, ' '));
  EXPECT_EQ(screen().GetWindow().top, 1);
  EXPECT_EQ(screen().GetWindow().bottom, 25);
  // A zero here tells the next draw that there is no old row to erase.
  EXPECT_EQ(DriverState.DrawnStatusRow, 0);
}

TEST_F(StatusLineTest, FirstStatusLineMovesTheTextUpFromTheBottomRow) {
  screen().GotoXY(5, 25);
  screen().Write("bottom");
  screen().GotoXY(5, 25);
  OpenLocal(25);
  // The text and the cursor must both rise two rows, from 25 to 23, and stay together; otherwise
  // later output would land away from the text it continues.
  EXPECT_EQ(Cells(5, 23, 6), "bottom");
  EXPECT_EQ(screen().WhereX(), 5);
  EXPECT_EQ(screen().WhereY(), 23);
  EXPECT_EQ(Cells(1, 25, 11), " John Smith");
}

TEST_F(StatusLineTest, DrawingTheStatusLineLeavesCursorAttributeAndCallerAlone) {
  OpenRemote(0);
  SendRaw("ab");
  screen().SetTextAttr(0x1E);
  DriverState.StatusRow = 25;
  // KeyReady is the driver call that notices the new StatusRow here.
  KeyReady();
  EXPECT_EQ(screen().WhereX(), 3);
  EXPECT_EQ(screen().WhereY(), 1);
  EXPECT_EQ(screen().TextAttr(), 0x1E);
  // The status line is for the local screen: none of it may reach the caller.
  EXPECT_EQ(link().Sent(), "ab");
}

TEST_F(StatusLineTest, DirectWriteGoesStraightIntoTextMemory) {
  screen().GotoXY(3, 3);
  // A zero or negative column or row makes the call do nothing, which the blank row 5 confirms.
  DirectWrite(0, 5, "x", 0x4F);
  DirectWrite(5, 0, "x", 0x4F);
  DirectWrite(-1, 5, "x", 0x4F);
  EXPECT_EQ(screen().RowText(5), std::string(80, ' '));
  DirectWrite(79, 5, "abcd", 0x4F);  // runs on at the start of the next row
  EXPECT_EQ(Cells(79, 5, 2), "ab");
  EXPECT_EQ(Cells(1, 6, 2), "cd");
  EXPECT_EQ(screen().AttrAt(2, 6), 0x4F);
  DirectWrite(80, 25, "yz", 0x4F);  // the screen ends at row 25
  // The "y" takes the last cell, index 1999; the "z" would be cell 2000 and is dropped.
  EXPECT_EQ(screen().CharAt(80, 25), 'y');
  DirectWrite(1, 200, "q", 0x4F);
  EXPECT_EQ(screen().WhereX(), 3);
  EXPECT_EQ(screen().WhereY(), 3);
  EXPECT_EQ(screen().TextAttr(), 7);
}

}  // namespace

}  // namespace driver
