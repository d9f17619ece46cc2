/*
 * Runs the port routines against a simulated PC, whose link keeps what was sent and the DTR
 * changes, and whose clock shows how long the delays took. The simulated platform has to exist
 * before a routine is called, because the routines reach the machine through plat::Pc().
 */
#include "common/serial_port.h"

#include <gtest/gtest.h>

#include "sim/sim_platform.h"

namespace common {

namespace {

using Modem = sim::SimLink::Modem;

TEST(SerialPort, PortZeroIsTheLocalKeyboardWithoutAModem) {
  sim::SimPlatform pc;
  sim::SimLink& link = pc.simLink();
  // The link has a character waiting and no carrier, the opposite of what port 0 must report, so
  // the answers below can come only from the port number.
  link.Type("m");
  link.DropCarrier();
  EXPECT_TRUE(PortCarrier(0));
  EXPECT_FALSE(PortCharReady(0));
  EXPECT_TRUE(HangUpModem(0));
  PortSendLine(0, "ATZ");
  PortPurgeOutput(0);
  PortSetDtr(0, false);
  EXPECT_EQ(link.Sent(), "");
  EXPECT_TRUE(link.Calls().empty());
  // No time has passed, because HangUpModem returns for port 0 before its first delay.
  EXPECT_EQ(pc.simClock().MonotonicMs(), 0);

  pc.simKeyboard().Type("k");
  EXPECT_EQ(PortReadChar(0), 'k');
}

TEST(SerialPort, SendsAndPurgesThroughTheFossil) {
  sim::SimPlatform pc;
  sim::SimLink& link = pc.simLink();
  PortSendChar(1, '\xFE');
  PortSendString(1, "ab");
  PortSendLine(1, "ATH0");
  PortPurgeOutput(1);
  PortSetDtr(1, true);
  // The literal is split because a hexadecimal escape takes in all the hex digits after it, and a
  // and b are hex digits.
  EXPECT_EQ(link.Sent(),
            "\xFE"
            "abATH0\r\n");
  EXPECT_EQ(link.Calls(), (std::vector<std::string>{"09", "06"}));
  EXPECT_EQ(link.DtrChanges(), std::vector<bool>{true});
}

TEST(SerialPort, ReadCharPrefersTheLocalKeyAndWaitsIdly) {
  sim::SimPlatform pc;
  sim::SimLink& link = pc.simLink();
  link.Type("r");
  pc.simKeyboard().Type("l");
  EXPECT_TRUE(PortCharReady(1));
  EXPECT_EQ(PortReadChar(1), 'l');
  EXPECT_EQ(PortReadChar(1), 'r');
  EXPECT_FALSE(PortCharReady(1));
  // Both characters were there before the reads, so neither read had to wait.
  EXPECT_EQ(pc.IdleCalls(), 0);

  // Nothing waiting: the wait goes through Idle until the sysop answers the prompt.
  pc.screen().Write("Choice? ");
  pc.simKeyboard().When("Choice? ", "q");
  EXPECT_EQ(PortReadChar(1), 'q');
  EXPECT_GE(pc.IdleCalls(), 1);

  pc.simKeyboard().TypeExtended(plat::kScanUp);
  EXPECT_EQ(PortReadChar(1), '\0');
  EXPECT_EQ(PortReadChar(1), static_cast<char>(plat::kScanUp));
}

TEST(SerialPort, ReadCharGivesUpWhenTheCarrierIsGone) {
  sim::SimPlatform pc;
  pc.SetTimeLimitMs(60'000);
  sim::SimLink& link = pc.simLink();
  // The carrier goes once the prompt is sent, so the read finds no key, no character and no
  // carrier, and returns 0.
  link.DropCarrierWhen("Make A Selection: ");
  PortSendString(1, "Make A Selection: ");
  EXPECT_EQ(PortReadChar(1), '\0');
  EXPECT_FALSE(PortCarrier(1));
  // A local key still counts after the line has dropped.
  pc.simKeyboard().Type("Q");
  EXPECT_EQ(PortReadChar(1), 'Q');
}

TEST(SerialPort, HangUpModemTriesDtrThenTheCommands) {
  const std::string attempt = "+++ATH0\r\n";
  const struct {
    Modem modem;
    bool hungUp;
    std::string sent;
    int64_t ms;
  } cases[] = {
      {Modem::kDropsOnDtr, true, "", 600},
      {Modem::kDropsOnAth0, true, attempt, 6600},
      {Modem::kNeverHangsUp, false, attempt + attempt + attempt, 18600},
  };
  for (const auto& c : cases) {
    sim::SimPlatform pc;
    sim::SimLink& link = pc.simLink();
    link.SetModem(c.modem);
    EXPECT_EQ(HangUpModem(1), c.hungUp);
    EXPECT_EQ(link.Sent(), c.sent);
    EXPECT_EQ(link.DtrChanges(), (std::vector<bool>{false, true}));
    EXPECT_EQ(pc.simClock().MonotonicMs(), c.ms);
  }
}

}  // namespace

}  // namespace common
