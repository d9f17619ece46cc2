/*
 * Runs the standard input and output link against pipes, a socket pair and a pseudo-terminal, with
 * the test playing the caller at the other end. The tests cover byte transfer, queueing and
 * draining, the ways a carrier is lost, and the return of terminal modes. The channel is created
 * before the link in each test, since the link works on descriptors that the test owns and closes.
 * Losses seen by polling need an Await() before Carrier() is asked, whereas a hang-up signal or a
 * failed write shows at once.
 */
#include "platform/link/link_stdio.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/link_test_util.h"

namespace plat {
namespace {

using testing::Await;
using testing::ReadFor;
using testing::ReadN;
using testing::Received;
using testing::WriteAll;

// The door's standard input and output as two pipes; the test holds the caller's ends.
struct Pipes {
  int toDoor[2];
  int fromDoor[2];
  Pipes() {
    EXPECT_EQ(pipe(toDoor), 0);
    EXPECT_EQ(pipe(fromDoor), 0);
  }
  // An end that a test closed early must be set to -1, or its number, perhaps reused by then,
  // would be closed a second time.
  ~Pipes() {
    for (int fd : {toDoor[0], toDoor[1], fromDoor[0], fromDoor[1]})
      if (fd >= 0) close(fd);
  }
  // Both names are from the caller's side: callerIn() is where the door's output is read,
  // callerOut() where keys are written.
  int callerIn() { return fromDoor[0]; }
  int callerOut() { return toDoor[1]; }
  void CallerHangsUp() {
    close(toDoor[1]);
    toDoor[1] = -1;
    close(fromDoor[0]);
    fromDoor[0] = -1;
  }
};

TEST(StdioLink, PassesEveryByteBothWaysAndDelAsBackspace) {
  Pipes p;
  // An errFd of -1 keeps the test program's own standard error out of any hang-up.
  StdioLink link(p.toDoor[0], p.fromDoor[1], -1);
  EXPECT_TRUE(link.Init());
  EXPECT_EQ(link.Info().ident, "Brimlet Linux FOSSIL (stdio)");
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);

  link.Transmit(all);
  link.Flush();
  EXPECT_EQ(ReadN(p.callerIn(), 256), all);

  WriteAll(p.callerOut(), all);
  std::string expected = all;
  expected[127] = 8;
  std::string got;
  // Only empty polls count towards the 200, so lost bytes end in a failed comparison and not in an
  // endless loop.
  for (int waits = 0; waits < 200 && got.size() < 256;) {
    if (link.DataReady()) got += static_cast<char>(link.Receive());
    else Await(link, 1), ++waits;
  }
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(link.Carrier());
}

TEST(StdioLink, QueuesUntilFlushedAndWritesOnceAFlush) {
  // A datagram socket shows every write() as one message.
  int out[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, out), 0);
  Pipes p;
  {
    // The inner block destroys the link, which puts back the flags it changed on out[1], before
    // the sockets are closed.
    StdioLink link(p.toDoor[0], out[1], -1);
    link.Transmit(std::string(2000, 'a'));
    EXPECT_EQ(ReadFor(out[0], 20), "");
    link.Flush();
    char buf[8192];
    EXPECT_EQ(recv(out[0], buf, sizeof buf, MSG_DONTWAIT), 2000);

    link.Transmit(std::string(5000, 'b'));  // a full queue goes out on its own
    // One recv() returning all 5000 bytes shows that the string left in a single write; the next
    // finds nothing.
    EXPECT_EQ(recv(out[0], buf, sizeof buf, MSG_DONTWAIT), 5000);
    EXPECT_EQ(recv(out[0], buf, sizeof buf, MSG_DONTWAIT), -1);

    for (int i = 0; i < 5000; ++i) link.Transmit(static_cast<uint8_t>('c'));
    // Sent byte by byte, the first 4096 go out unasked and the other 5000 - 4096 = 904 wait for
    // Flush().
    EXPECT_EQ(recv(out[0], buf, sizeof buf, MSG_DONTWAIT), 4096);
    link.Flush();
    EXPECT_EQ(recv(out[0], buf, sizeof buf, MSG_DONTWAIT), 904);
  }
  close(out[0]);
  close(out[1]);
}

TEST(StdioLink, PurgeInputDropsAllTypedAhead) {
  Pipes p;
  StdioLink link(p.toDoor[0], p.fromDoor[1], -1);
  WriteAll(p.callerOut(), std::string(20000, 'k'));
  EXPECT_TRUE(link.DataReady());
  link.PurgeInput();
  EXPECT_FALSE(link.DataReady());
  // A key typed after the purge must still arrive: only what was waiting is dropped.
  WriteAll(p.callerOut(), "y");
  EXPECT_EQ(Received(link, 1), "y");
}

TEST(StdioLink, EndOfInputIsALostCarrier) {
  Pipes p;
  StdioLink link(p.toDoor[0], p.fromDoor[1], -1);
  EXPECT_GE(link.PollFd(), 0);
  WriteAll(p.callerOut(), "x");
  close(p.toDoor[1]);
  p.toDoor[1] = -1;
  // The byte written before the end of file is still delivered; the loss does not swallow it.
  EXPECT_EQ(Received(link, 1), "x");
  Await(link, 1000);  // the wait that notices
  EXPECT_FALSE(link.Carrier());
  EXPECT_FALSE(link.DataReady());
  EXPECT_EQ(link.PollFd(), -1);  // nobody wakes for the end of file again
}

TEST(StdioLink, ACallerWhoStopsReadingIsALostCarrierNotASignal) {
  Pipes p;
  StdioLink link(p.toDoor[0], p.fromDoor[1], -1);
  // The input pipe stays open here, so the loss can only be noticed on the output side.
  close(p.fromDoor[0]);
  p.fromDoor[0] = -1;
  Await(link, 1000);
  EXPECT_FALSE(link.Carrier());

  Pipes q;
  StdioLink writer(q.toDoor[0], q.fromDoor[1], -1);
  close(q.fromDoor[0]);
  q.fromDoor[0] = -1;
  writer.Transmit("hello");
  writer.Flush();  // EPIPE, and the program lives on
  EXPECT_TRUE(writer.Lost());
}

TEST(StdioLink, HangUpSignalIsALostCarrier) {
  Pipes p;
  StdioLink link(p.toDoor[0], p.fromDoor[1], -1);
  EXPECT_TRUE(link.Carrier());
  // raise() returns after the handler has run, so the flag is already set when Carrier() turns it
  // into a loss.
  raise(SIGHUP);
  EXPECT_FALSE(link.Carrier());
}

TEST(StdioLink, LoweringDtrClosesTheDoorsEnds) {
  Pipes p;
  StdioLink link(p.toDoor[0], p.fromDoor[1], -1);
  link.Transmit("bye");
  // No Flush() comes before this: lowering DTR has to send the queued "bye" itself before the line
  // drops.
  link.SetDtr(false);
  EXPECT_FALSE(link.Carrier());
  EXPECT_EQ(ReadFor(p.callerIn(), 100), "bye");
  char c;
  // End of file needs every write end gone: the link closes the one it reopened and puts /dev/null
  // over p.fromDoor[1].
  EXPECT_EQ(read(p.callerIn(), &c, 1), 0);  // the caller's side sees the line drop
  link.Transmit("+++");
  link.Flush();
  EXPECT_EQ(link.Queued(), 0u);
}

TEST(StdioLink, DrainGivesUpOnACallerWhoNeverReads) {
  Pipes p;
  // With the pipe cut to 4096 bytes, the 20000 sent below cannot fit, so Drain() must run into its
  // timeout.
  ASSERT_GT(fcntl(p.fromDoor[1], F_SETPIPE_SZ, 4096), 0);
  StdioLink link(p.toDoor[0], p.fromDoor[1], -1);
  link.SetDrainTimeoutMs(150);
  link.Transmit(std::string(20000, 'z'));
  int64_t start = LinkNowMs();
  link.Drain();
  int64_t took = LinkNowMs() - start;
  // The lower bound is 10 ms under the timeout to allow for clock rounding; the upper one is wide
  // for a busy machine.
  EXPECT_GE(took, 140);
  EXPECT_LT(took, 3000);
  // What could not be sent is thrown away, yet a slow caller still counts as connected.
  EXPECT_EQ(link.Queued(), 0u);
  EXPECT_TRUE(link.Carrier());

  p.CallerHangsUp();
  Await(link, 1000);
  EXPECT_FALSE(link.Carrier());
  link.Transmit("more");
  link.SetDrainTimeoutMs(10000);  // a drain that waited would wait this long
  start = LinkNowMs();
  link.Drain();  // the line is gone: at once
  EXPECT_LT(LinkNowMs() - start, 5000);
}

TEST(StdioLink, LastWordsReachASlowCallerAtClose) {
  Pipes p;
  ASSERT_GT(fcntl(p.fromDoor[1], F_SETPIPE_SZ, 4096), 0);
  std::string farewell(20000, 'f');
  StdioLink link(p.toDoor[0], p.fromDoor[1], -1);
  link.Transmit(farewell);
  std::string got;
  // Close() waits for the pipe to empty, so the reader needs a thread of its own; got may be read
  // only after join().
  std::thread caller([&] {
    usleep(20000);
    got = ReadN(p.callerIn(), farewell.size());
  });
  link.Close();
  caller.join();
  EXPECT_EQ(got.size(), farewell.size());
}

TEST(StdioLink, SetsRawModeOnATerminalAndGivesItBack) {
  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  // The terminal must start in line mode, or the checks for raw mode below would prove nothing.
  ASSERT_TRUE(before.c_lflag & ICANON);
  {
    // Input and output are the same terminal, so the second MakeRaw() must find it already saved;
    // otherwise it would record the raw modes as the ones to give back.
    StdioLink link(slave, slave, -1);
    termios raw{};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON | ISTRIP));
    EXPECT_FALSE(raw.c_oflag & OPOST);
    EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

    // In line mode these bytes would be held for want of a line end, CR would turn into LF, and
    // 0x03 and 0x1A are the usual interrupt and suspend keys.
    WriteAll(master, "a\r\x03\x1a");  // no line editing, no CR translation, no signals
    EXPECT_EQ(Received(link, 4), "a\r\x03\x1a");
    link.Transmit("\n\xFE");
    link.Flush();
    EXPECT_EQ(ReadN(master, 2), "\n\xFE");  // no LF to CR LF
    EXPECT_EQ(ReadFor(master, 20), "");     // and no echo

    RestoreStdioModesFromSignal();  // as a fatal-signal handler would
    termios back{};
    ASSERT_EQ(tcgetattr(slave, &back), 0);
    EXPECT_EQ(back.c_lflag, before.c_lflag);
    // The destructor closes again at the end of the block; Restore() does its work only once.
    link.Close();
  }
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  // The non-blocking flag went to the file the link opened for itself, not to the one behind
  // slave.
  EXPECT_EQ(fcntl(slave, F_GETFL) & O_NONBLOCK, 0);  // the shared file is left as it was
  close(master);
  close(slave);
}

TEST(StdioLink, TerminalClosedByTheBbsIsALostCarrier) {
  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  StdioLink link(slave, slave, -1);
  EXPECT_TRUE(link.Carrier());
  close(master);
  Await(link, 1000);
  EXPECT_FALSE(link.Carrier());
  // Closing the link first lets it put the modes back while slave is still an open descriptor.
  link.Close();
  close(slave);
}

}  // namespace
}  // namespace plat
