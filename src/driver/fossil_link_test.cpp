/*
 * Opens, uses and closes the link on a simulated platform and checks the state the driver leaves
 * behind. link().Calls() lists FOSSIL functions in the order they were called: 04 for Init, 1B for
 * Info, 0A for PurgeInput, 08 for Drain and 05 for Deinit. The clock is simulated too, so the
 * driver's pauses can be checked to the millisecond.
 */
#include "support/driver_test_fixture.h"

namespace driver {

namespace {

class FossilLinkTest : public DriverTest {};

using Calls = std::vector<std::string>;

TEST_F(FossilLinkTest, OpenLinkTakesTheCallersSettings) {
  struct Case {
    int32_t port, timeLeft, expectPort, expectTime;
  };
  // 60000 passes unchanged, but 60001 is already cut to 59999. A negative time is kept, and ports
  // below 1 become 1.
  const Case cases[] = {
      {0, 60001, 1, 59999},
      {-3, 60000, 1, 60000},
      {2, -5, 2, -5},
      {1, 100000, 1, 59999},
  };
  for (const Case& c : cases) {
    DriverStartup();
    OpenLink(c.port, 0, 0, std::string(40, 'N'), "Alias", c.timeLeft, EmuAnsi, 0);
    EXPECT_EQ(DriverState.ComPort, c.expectPort);
    EXPECT_EQ(DriverState.TimeLeft, c.expectTime);
    EXPECT_EQ(DriverState.CallerName, std::string(35, 'N'));
    EXPECT_EQ(DriverState.CallerAlias, "Alias");
    EXPECT_EQ(DriverState.Emulation, EmuAnsi);
    EXPECT_EQ(DriverState.IdleSeconds, 0);
  }
}

TEST_F(FossilLinkTest, LocalOpenMakesNoFossilCallAndDoesNotPause) {
  link();
  OpenLocal(25);
  EXPECT_TRUE(DriverState.Online);
  EXPECT_TRUE(DriverState.DriverOpen);
  EXPECT_TRUE(DriverState.LocalBell);
  EXPECT_EQ(DriverState.DriverError, ErrNone);
  // A rate of 0 skips Init, Info and the ModemPause after them, so the clock has not moved either.
  EXPECT_TRUE(link().Calls().empty());
  EXPECT_EQ(nowMs(), 0);
  EXPECT_EQ(Cells(49, 25, 5), "Local");  // the status line, and no link messages
}

TEST_F(FossilLinkTest, RemoteOpenInitialisesTheFossilAndShowsItsName) {
  // The length of 15 keeps the NUL and the four characters behind it in the string; OpenLink cuts
  // the name at the NUL, after 10 characters.
  link().SetInfo({5, 3, std::string("X00 FOSSIL\0junk", 15)});
  DriverState.OnLinkOpen = [] { DriverState.CallerName = "hook ran"; };
  OpenLink(1, 2400, 2400, "John Smith", "John Smith", 3600, EmuAnsi, 0);
  EXPECT_EQ(link().Calls(), (Calls{"04", "1B"}));
  EXPECT_EQ(DriverState.FossilIdent, "X00 FOSSIL");
  EXPECT_EQ(DriverState.FossilSpecVersion, 5);
  EXPECT_EQ(DriverState.FossilRevision, 3);
  EXPECT_EQ(DriverState.DriverError, ErrNone);
  EXPECT_FALSE(DriverState.LocalBell);
  EXPECT_EQ(nowMs(), 1000);
  EXPECT_EQ(DriverState.CallerName, "John Smith");  // the hook ran first
  // StatusRow 0: nothing was drawn, and the stream of local lines goes on.
  EXPECT_TRUE(screen().InStreamMode());
  EXPECT_EQ(link().Sent(), "");
}

TEST_F(FossilLinkTest, NoFossilLeavesTheDriverOpenWithAnError) {
  link().SetAnswersFossil(false);
  OpenLink(1, 2400, 2400, "John Smith", "John Smith", 3600, EmuAnsi, 25);
  EXPECT_EQ(DriverState.DriverError, ErrNoFossil);
  // Info is not asked after a failed Init, yet the pause that follows both branches is still
  // taken.
  EXPECT_EQ(link().Calls(), (Calls{"04"}));
  EXPECT_EQ(nowMs(), 1000);
  EXPECT_EQ(DriverState.BaudRate, 2400);
  EXPECT_TRUE(DriverState.DriverOpen);
  EXPECT_EQ(Cells(50, 25, 4), "2400");
}

TEST_F(FossilLinkTest, LinkCallsGoToTheFossilOnlyWithARate) {
  OpenRemote();
  screen().Write("x");
  pc.simKeyboard().Type("abc");
  link().Type("z");
  EXPECT_TRUE(RemoteCharReady());
  PurgeInput();
  EXPECT_FALSE(pc.simKeyboard().KeyPressed());
  EXPECT_FALSE(RemoteCharReady());
  DrainOutput();
  // The two RemoteCharReady calls leave no entry in the list.
  EXPECT_EQ(link().Calls(), (Calls{"04", "1B", "0A", "08"}));

  DriverStartup();
  OpenLocal();
  link().Type("z");
  EXPECT_FALSE(RemoteCharReady());
  PurgeInput();
  DrainOutput();
  // Still the four calls of the remote half: without a rate, purge and drain stop short of the
  // port.
  EXPECT_EQ(link().Calls().size(), 4u);
}

TEST_F(FossilLinkTest, DoorExitDrainsThenDeinitialisesAndClearsTheStatusRows) {
  static int shutdowns;
  shutdowns = 0;
  DriverState.ShowIdentLine = true;
  OpenRemote(25);
  DriverState.ExitCode = 3;
  DriverState.OnShutdown = [] { ++shutdowns; };
  screen().SetTextAttr(0x1C);
  const int64_t start = nowMs();
  // DoorExit ends by throwing ProgramExit, so the test can go on after it.
  EXPECT_EQ(ExitCodeOf(DoorExit), 3);
  EXPECT_EQ(link().Calls(), (Calls{"04", "1B", "08", "05"}));
  EXPECT_EQ(nowMs() - start, 500);
  EXPECT_EQ(shutdowns, 1);
  EXPECT_EQ(screen().TextAttr(), 0x17);  // light grey, background kept
  // Row 24 is blanked only because ShowIdentLine is on and the status row is 25.
  for (int row : {24, 25}) {
    EXPECT_EQ(screen().RowText(row), std::string(80, ' '));
    EXPECT_EQ(screen().AttrAt(1, row), 7);
  }
}

TEST_F(FossilLinkTest, LostCarrierEndsWithoutWaitingForTheCaller) {
  OpenRemote();
  screen().SetTextAttr(0x17);
  link().DropCarrier();
  // Supervise finds the carrier gone and runs LostCarrierExit, which clears Online before it calls
  // DoorExit; that is what skips the drain and the pause.
  EXPECT_EQ(ExitCodeOf([] { GetKey(); }), 0);
  EXPECT_FALSE(DriverState.Online);
  EXPECT_EQ(link().Calls(), (Calls{"04", "1B"}));  // neither 08h nor 05h
  EXPECT_EQ(link().Sent(), "");
  bool shown = false;
  for (int row = 1; row <= 25; ++row)
    if (screen().RowText(row).rfind("* Lost Carrier!", 0) == 0) {
      shown = true;
      EXPECT_EQ(screen().AttrAt(1, row), 0x1C);  // light red on the kept background
    }
  EXPECT_TRUE(shown);
  EXPECT_EQ(screen().TextAttr(), 0x17);  // back to light grey at the end
}

// A program that found the line gone by its own test ends through DoorExit while the driver
// still counts the caller on line: nothing is waited for on a line that is gone.
TEST_F(FossilLinkTest, DoorExitOnALineThatIsGoneDoesNotWait) {
  OpenRemote();
  link().DropCarrier();
  const int64_t start = nowMs();
  // Online is still true here, so the Carrier() test alone skips Drain, the pause and Deinit.
  EXPECT_EQ(ExitCodeOf(DoorExit), 0);
  EXPECT_EQ(nowMs() - start, 0);
  EXPECT_EQ(link().Calls(), (Calls{"04", "1B"}));
}

}  // namespace

}  // namespace driver
