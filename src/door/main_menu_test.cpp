/*
 * Runs the whole door against a scripted caller and a scripted local keyboard. A When step names a
 * text to wait for on the output and the keys to type once it appears, so the steps have to be
 * listed in the order the screens come up. After Run returns, the tests look at the bytes sent to
 * the caller, the log, the state of the line and the global DoorState.
 */
#include "door/main_menu.h"

#include <gtest/gtest.h>

#include "door/door_state.h"
#include "support/door_test_util.h"

namespace door {

namespace {

using door_test::DoorRun;
using door_test::WithoutAnsi;

// Takes the caller through the title screen to the menu; keys at the menu come from the
// local keyboard, which the door reads as it reads the caller's.
void ToMenu(DoorRun& run) { run.caller().When("Enter", "\r"); }

// Cuts from the heading up to, but not including, the prompt text. The three blanks that indent
// the prompt are therefore still at the end of the result. Both texts must have been sent: without
// the heading, substr throws.
std::string MenuLines(const std::string& sent) {
  std::string text = WithoutAnsi(sent);
  std::size_t from = text.find("Select A Menu Option");
  std::size_t to = text.find("Make A Selection", from);
  return text.substr(from, to - from);
}

TEST(MainMenu, OffersItsChoicesInOrder) {
  struct Case {
    bool allowDisconnect;
    std::vector<std::string> lines;
  };
  // The literals for E are split after \xDE because E is itself a hex digit and would otherwise be
  // read as part of the escape. R, Q and L are not hex digits and need no split.
  const std::vector<Case> cases = {
      {true,
       {"\xDE"
        "E\xDD Enter A New Message",
        "\xDER\xDD Read Current Message", "\xDEQ\xDD Quit Brimlet",
        "\xDEL\xDD Log Off Noname BBS"}},
      {false,
       {"\xDE"
        "E\xDD Enter A New Message",
        "\xDER\xDD Read Current Message", "\xDEQ\xDD Quit Brimlet"}},
  };
  for (const Case& c : cases) {
    DoorRun run;
    run.config().AllowDisconnect = c.allowDisconnect;
    ToMenu(run);
    // Without the L line, L is ignored like any other key.
    run.keys().When("Make A Selection", c.allowDisconnect ? "Q" : "lQ");
    ASSERT_EQ(run.Run(), 0);
    std::string expected = "Select A Menu Option \xFE\xC4\r\n\r\n";
    for (const std::string& line : c.lines) expected += "   " + line + "\r\n";
    // One blank line follows the last choice, then the indent of the prompt that MenuLines leaves
    // in.
    expected += "\r\n   ";
    EXPECT_EQ(MenuLines(run.caller().Sent()), expected);
    // In the second case the l typed before Q would have brought up the hang-up question if it had
    // been accepted.
    EXPECT_EQ(WithoutAnsi(run.caller().Sent()).find("Hang Up"), std::string::npos);
  }
}

TEST(MainMenu, TheMenuScreenInColour) {
  DoorRun run;
  ToMenu(run);
  run.keys().When("Make A Selection", "Q");
  run.caller().When("Make A Selection", "");
  ASSERT_EQ(run.Run(), 0);
  const std::string& sent = run.caller().Sent();
  // The key letter in black on light grey between the white and dark grey half blocks.
  EXPECT_NE(sent.find("\xDE\x1b[0;30;47mR\x1b[1;30;40m\xDD "), std::string::npos);
  // The header bar: the product part, then the credit ending at column 79.
  std::string text = WithoutAnsi(sent);
  std::size_t bar = text.find(" Brimlet v0.60 ");
  ASSERT_NE(bar, std::string::npos);
  std::string line = text.substr(bar, text.find("\r\n", bar) - bar);
  EXPECT_EQ(line.size(), 79u);
  // The credit is 23 characters long, so in a bar of 79 it starts at index 56.
  EXPECT_EQ(line.substr(line.size() - 23), "A Note For Every Caller");
}

TEST(MainMenu, QuitSaysFarewellLogsAndLeavesTheCallerOnLine) {
  DoorRun run;
  ToMenu(run);
  run.keys().When("Make A Selection", "x?q");  // other keys neither echo nor redraw
  ASSERT_EQ(run.Run(), 0);
  std::string text = WithoutAnsi(run.caller().Sent());
  EXPECT_EQ(text.find("x?"), std::string::npos);
  std::size_t menus = 0;
  for (std::size_t at = text.find("Make A Selection"); at != std::string::npos;
       at = text.find("Make A Selection", at + 1))
    ++menus;
  // A second menu would mean that x or ? had been taken as a choice, since the loop redraws after
  // each accepted key.
  EXPECT_EQ(menus, 1u);
  EXPECT_NE(text.find("Thank You For Using Brimlet v0.60 - Your note is in good hands.\r\n\r\n"),
            std::string::npos);
  // Quitting leaves the modem alone: the carrier is still there and DTR was not touched.
  EXPECT_TRUE(run.caller().HasCarrier());
  EXPECT_TRUE(run.caller().DtrChanges().empty());
  EXPECT_NE(run.Log().find(": John Doe exited Brimlet\r\n"), std::string::npos);
  EXPECT_FALSE(DoorState.Log.IsOpen());
}

TEST(MainMenu, ExtendedKeysOfTheLocalKeyboardChooseNothing) {
  DoorRun run;
  ToMenu(run);
  // Ins, PgDn and Del arrive as 0 followed by 82 ("R"), 81 ("Q") and 83 ("S").
  run.keys().When("Make A Selection", std::string("\0R\0Q\0Sq", 7));
  // The length of 7 given with the keys is needed because the literal starts with a zero byte;
  // without it the string would be empty.
  ASSERT_EQ(run.Run(), 0);
  std::string text = WithoutAnsi(run.caller().Sent());
  // No note has been written in this run, so an R taken from the scan code of Ins would have led
  // to this message.
  EXPECT_EQ(text.find("A Note must exist"), std::string::npos);
  EXPECT_NE(run.Log().find("exited Brimlet"), std::string::npos);
}

TEST(MainMenu, HangUpAsksFirst) {
  DoorRun run;
  ToMenu(run);
  run.keys().When("Make A Selection", "L");
  run.keys().When("Hang Up (Y/N)", "n");
  // Types nothing; it places the abort message between the two menus in the script.
  run.keys().When("Hangup Aborted", "");
  run.keys().When("Make A Selection", "L");
  run.keys().When("Hang Up (Y/N)", "x");  // any other key: back to the menu at once
  run.keys().When("Make A Selection", "l");
  run.keys().When("Hang Up (Y/N)", "y");
  int64_t before = run.pc().simClock().MonotonicMs();
  ASSERT_EQ(run.Run(), 0);
  std::string text = WithoutAnsi(run.caller().Sent());
  EXPECT_NE(text.find("\r\n   Hangup Aborted\r\n"), std::string::npos);
  EXPECT_NE(
      text.find(
          "\r\n\r\n   Thank You For Using Brimlet and Calling Noname BBS\r\n   <CLICK>\r\n\r\n"),
      std::string::npos);
  EXPECT_FALSE(run.caller().HasCarrier());
  ASSERT_FALSE(run.caller().DtrChanges().empty());
  // The first change of DTR is a drop, which is how the line is hung up.
  EXPECT_FALSE(run.caller().DtrChanges().front());
  EXPECT_NE(run.Log().find(": John Doe elected to hangup\r\n"), std::string::npos);
  // The "exited" line belongs to Quit; a log-off writes its own line instead.
  EXPECT_EQ(run.Log().find("exited"), std::string::npos);
  // 1000 is the pause after the aborted hang-up and 300 the one before the line is dropped. The
  // other 600 are spent outside the delays of AskHangUp itself.
  EXPECT_GE(run.pc().simClock().MonotonicMs() - before, 1000 + 300 + 600);
}

TEST(MainMenu, TheEighthNoteEntryOfACallIsRefused) {
  DoorRun run;
  ToMenu(run);
  // Seven entries, each abandoned at the save prompt.
  for (int i = 0; i < 7; ++i) {
    run.keys().When("Make A Selection", "e\r");
    run.keys().When("dit ", "N");  // "(E)dit Line: "
  }
  // Tries eight and nine. The second shows that the refusal lasts and does not start the count
  // afresh.
  run.keys().When("Make A Selection", "E");
  run.keys().When("good combination", "");
  run.keys().When("Make A Selection", "e");
  run.keys().When("good combination", "");
  run.keys().When("Make A Selection", "Q");
  ASSERT_EQ(run.Run(), 0);
  std::string text = WithoutAnsi(run.caller().Sent());
  EXPECT_NE(text.find("\xDE"
                      "E\xDD Enter A New Message\r\n"),
            std::string::npos);
  std::size_t refusals = 0, editors = 0;
  // Two of the three line ends come from the menu after it accepts the key, the third from
  // EnterNote.
  EXPECT_NE(text.find("\r\n\r\n\r\nTrying To find a good combination eh?\r\n"), std::string::npos);
  for (std::size_t at = text.find("Trying To find"); at != std::string::npos;
       at = text.find("Trying To find", at + 1))
    ++refusals;
  for (std::size_t at = text.find("Save (Y/n)"); at != std::string::npos;
       at = text.find("Save (Y/n)", at + 1))
    ++editors;
  EXPECT_EQ(refusals, 2u);
  EXPECT_EQ(editors, 7u);
  // Seven editor runs plus two refusals, since a refused try is counted as well.
  EXPECT_EQ(DoorState.EntryCount, 9);
}

TEST(MainMenu, ALockedCallerIsNotOfferedNoteEntry) {
  DoorRun run;
  std::string file;
  // Builds a file of 23 records of 337 bytes, all zero but the first. That one holds the caller's
  // name at offset 81 as a length byte of 8 and eight letters, hence the 9 bytes replaced.
  for (int slot = 0; slot < 23; ++slot) {
    std::string record(337, '\0');
    if (slot == 0) record.replace(81, 9, "\x08JOHN DOE");
    file += record;
  }
  door_test::WriteFile(run.Home("NoNote.Cfg"), file);
  ToMenu(run);
  run.keys().When("Make A Selection", "eQ");
  ASSERT_EQ(run.Run(), 0);
  std::string text = WithoutAnsi(run.caller().Sent());
  EXPECT_NE(text.find("Read Current Message"), std::string::npos);
  EXPECT_EQ(text.find("Enter A New Message"), std::string::npos);
  EXPECT_EQ(text.find("Save (Y/n)"), std::string::npos);
  // The typed e was ignored at the menu, so EnterNote did not run and nothing was counted.
  EXPECT_EQ(DoorState.EntryCount, 0);
}

TEST(MainMenu, ALostCarrierAtTheMenuEndsTheDoor) {
  DoorRun run;
  ToMenu(run);
  // The carrier goes while the menu is being drawn, so no key is scripted for it.
  run.caller().DropCarrierWhen("Read Current Message");
  int code = run.Run();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(run.Log().find("exited"), std::string::npos);
  // The caller's line was gone: the abort was shown on the local screen only.
  EXPECT_EQ(run.caller().Sent().find("Carrier LOST!"), std::string::npos);
  // The run is still logged when the carrier is lost, although the "exited" line of a normal quit
  // is missing.
  EXPECT_NE(run.Log().find("ran Brimlet"), std::string::npos);
}

}  // namespace

}  // namespace door
