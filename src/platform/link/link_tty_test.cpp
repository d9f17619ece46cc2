/*
 * Runs TtyLink against a pseudo-terminal: the tests talk to the link through the master end and
 * read the terminal settings it made through the slave end. Those settings belong to the device
 * and not to one descriptor, so what the link changes shows on the slave the test holds. Between
 * them the tests cover setup and restore, an unlisted rate, both ways of losing the line, and the
 * two error texts of Open().
 */
#include "platform/link/link_tty.h"

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/link/link_spec.h"
#include "support/link_test_util.h"

namespace plat {
namespace {

using namespace std::string_literals;
using testing::Await;
using testing::ReadN;
using testing::WriteAll;

// A pseudo-terminal stands in for the serial cable: the test holds the far (master) end.
struct Cable {
  int master = -1, slave = -1;
  std::string device;
  Cable() {
    char name[128];
    EXPECT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    device = name;
  }
  // A test that closes an end itself must set it to -1, or this would close the same number again,
  // which may by then belong to another file.
  ~Cable() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
};

TEST(TtyLink, SetsRawModeAtTheConnectRateAndGivesTheDeviceBack) {
  Cable cable;
  termios before{};
  ASSERT_EQ(tcgetattr(cable.slave, &before), 0);
  std::string error;
  auto link = TtyLink::Open(cable.device, 2400, &error);
  ASSERT_TRUE(link) << error;
  EXPECT_EQ(link->Info().ident, "Brimlet Linux FOSSIL (tty " + cable.device + ")");

  termios raw{};
  ASSERT_EQ(tcgetattr(cable.slave, &raw), 0);
  EXPECT_EQ(cfgetospeed(&raw), static_cast<speed_t>(B2400));
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(raw.c_oflag & OPOST);
  EXPECT_FALSE(raw.c_cflag & HUPCL);  // going back to the BBS must not hang the caller up

  // With OPOST off the line feed gains no extra carriage return, so exactly these three bytes must
  // arrive.
  link->Transmit("\r\n\xFF"s);
  link->Flush();
  EXPECT_EQ(ReadN(cable.master, 3), "\r\n\xFF");
  WriteAll(cable.master, "k\r\x7F");
  // The pseudo-terminal passes the bytes on in the kernel's own time, not at once under load.
  std::string got;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (got.size() < 3 && std::chrono::steady_clock::now() < until) {
    if (link->DataReady()) got += static_cast<char>(link->Receive());
    else Await(*link, 1);
  }
  EXPECT_EQ(got, "k\r\b");
  EXPECT_TRUE(link->Carrier());

  // The slave is still open here, so the restored settings can be read after the link has let go
  // of the device.
  link->Close();
  termios after{};
  ASSERT_EQ(tcgetattr(cable.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

TEST(TtyLink, AnOddRateLeavesTheSpeedAsSet) {
  Cable cable;
  termios before{};
  ASSERT_EQ(tcgetattr(cable.slave, &before), 0);
  std::string error;
  // SpeedForRate(14400) gives 0, so Open() must succeed without touching the speed.
  auto link = TtyLink::Open(cable.device, 14400, &error);
  ASSERT_TRUE(link) << error;
  termios raw{};
  ASSERT_EQ(tcgetattr(cable.slave, &raw), 0);
  EXPECT_EQ(cfgetospeed(&raw), cfgetospeed(&before));
}

TEST(TtyLink, LineWithoutModemSignalsHangsUpByClosing) {
  Cable cable;
  close(cable.slave);  // only the door holds the device now
  cable.slave = -1;
  std::string error;
  auto link = TtyLink::Open(cable.device, 0, &error);
  ASSERT_TRUE(link) << error;
  EXPECT_FALSE(link->HasModemLines());
  link->Transmit("NO CARRIER");
  // Without modem lines this closes the link, and the text sent just before must still reach the
  // master.
  link->SetDtr(false);
  EXPECT_FALSE(link->Carrier());
  EXPECT_EQ(ReadN(cable.master, 10), "NO CARRIER");
  char c;
  EXPECT_EQ(read(cable.master, &c, 1), -1);  // EIO: the far end sees the line drop
}

TEST(TtyLink, FarEndClosedIsALostCarrier) {
  Cable cable;
  std::string error;
  auto link = TtyLink::Open(cable.device, 9600, &error);
  ASSERT_TRUE(link) << error;
  close(cable.master);
  cable.master = -1;
  // Gives the link up to a second to notice that the master has gone.
  Await(*link, 1000);
  EXPECT_FALSE(link->Carrier());
}

TEST(TtyLink, RefusesWhatIsNotASerialDevice) {
  std::string error;
  // The null device opens but fails isatty(); the second path fails already in open(), so its
  // message carries the system's reason.
  EXPECT_FALSE(TtyLink::Open("/dev/null", 2400, &error));
  EXPECT_EQ(error, "/dev/null is not a serial device");
  EXPECT_FALSE(TtyLink::Open("/nonexistent/ttyS9", 2400, &error));
  EXPECT_EQ(error, "Cannot open /nonexistent/ttyS9: No such file or directory");
}

}  // namespace
}  // namespace plat
