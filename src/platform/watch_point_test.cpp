#include "platform/watch_point.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/terminal/screen.h"
#include "platform/watch_client.h"
#include "platform/watch_protocol.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

using namespace std::string_literals;

struct FrameCase {
  const char* what;
  bool fromDoor;
  std::string bytes;
  int frames;   // whole frames read
  bool broken;  // the connection is to end
};

TEST(WatchFrames, AReaderTakesWholeFramesAndNeverTrustsALength) {
  const std::string keys = WatchFrameBytes(kWatchKeys, "ab");
  const FrameCase cases[] = {
      {"keys", false, keys, 1, false},
      {"two frames at once", false, keys + WatchFrameBytes(kWatchCommand, "H"), 2, false},
      {"half a frame waits", false, keys.substr(0, 4), 0, false},
      {"more keys than a frame holds", false, WatchFrameBytes(kWatchKeys, std::string(65, 'k')), 0,
       true},
      {"a command of two bytes", false, "M\x02\x00HH"s, 0, true},
      {"the door's frame from a watcher", false, WatchFrameBytes(kWatchScreen, "x"), 0, true},
      {"an unknown type", true, "Z\x01\x00z"s, 0, true},
      {"a screen longer than a screen", true, "F\xA5\x0F"s + std::string(4005, ' '), 0, true},
      {"a row", true, WatchFrameBytes(kWatchRow, std::string(161, 'r')), 1, false},
      {"a length past the row's", true, "R\xFF\xFF"s, 0, true},
  };
  for (const FrameCase& c : cases) {
    WatchFrameReader reader(c.fromDoor);
    int frames = 0;
    // Byte by byte, as a slow connection hands them over.
    for (char b : c.bytes) {
      reader.Feed(&b, 1);
      uint8_t type = 0;
      std::string payload;
      while (reader.Next(&type, &payload)) ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.what;
    EXPECT_EQ(reader.Broken(), c.broken) << c.what;
  }
}

TEST(WatchFrames, TheStatusReadsBackAndNoValueForgesAField) {
  WatchStatus s;
  s.node = 3;
  s.caller = "Jane\nleft=999";
  s.link = "socket:5";
  s.minutesLeft = 45;
  WatchStatus read = ParseWatchStatus(WatchStatusText(s));
  EXPECT_EQ(read.caller, "Janeleft=999");
  EXPECT_EQ(read.minutesLeft, 45);
  EXPECT_EQ(read.node, 3);
  EXPECT_EQ(read.link, "socket:5");
  // A door's status is read whatever it holds: no control byte reaches a sysop's screen.
  EXPECT_EQ(ParseWatchStatus("caller=\x1B]0;x\x07Jane\n").caller, "]0;xJane");
}

int ConnectTo(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One wait of the door's, on the watch point's descriptors alone.
void Serve(WatchPoint& point, int ms = 50) {
  pollfd fds[WatchPoint::kMaxPollFds];
  std::size_t n = point.AddPollFds(fds);
  if (poll(fds, n, ms) > 0) point.Polled(fds, n);
}

TEST(WatchPointTest, TheSocketIsPrivateReplacesADeadOneAndLeavesALiveOne) {
  TempDir dir("brim_watch.");
  Screen screen;
  const std::string path = WatchSocketPath(dir.Path(), 7);
  // A socket a killed door left: nobody listens on it.
  {
    int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(dead);
  }
  std::string why;
  auto point = WatchPoint::Offer(dir.Path(), 7, screen, &why);
  ASSERT_TRUE(point) << why;
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A second door of node 7 does not take a live door's socket.
  EXPECT_FALSE(WatchPoint::Offer(dir.Path(), 7, screen, &why));
  EXPECT_NE(why.find("another door"), std::string::npos) << why;
  point.reset();
  EXPECT_NE(lstat(path.c_str(), &st), 0);  // gone with its door
}

// A socket bound at path: listening (a live door) or closed at once (a killed door's leftover).
int BindSocketAt(const std::string& path, bool listening) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
  if (listening) {
    EXPECT_EQ(listen(fd, 1), 0);
    return fd;
  }
  close(fd);
  return -1;
}

TEST(WatchPointTest, KilledDoorsSocketsGoWhenADoorStartsOnlyThoseNobodyAnswersOn) {
  TempDir dir("brim_watch.");
  Screen screen;
  const std::string dead = WatchSocketPath(dir.Path(), 40001);
  const std::string deadNode = WatchSocketPath(dir.Path(), 3);
  const std::string live = WatchSocketPath(dir.Path(), 40002);
  const std::string notASocket = WatchSocketPath(dir.Path(), 40003);
  const std::string othersName = dir.Path() + "/brimlet-nodeX.sock";
  BindSocketAt(dead, false);
  BindSocketAt(deadNode, false);
  BindSocketAt(othersName, false);
  const int liveFd = BindSocketAt(live, true);
  std::ofstream(notASocket) << "kept";
  // Another user's dead socket is theirs to clear (only root can make one to show it).
  const std::string othersUser = WatchSocketPath(dir.Path(), 40004);
  const bool asRoot = geteuid() == 0;
  if (asRoot) {
    BindSocketAt(othersUser, false);
    ASSERT_EQ(lchown(othersUser.c_str(), 65534, 65534), 0);
  }

  std::string why;
  auto point = WatchPoint::Offer(dir.Path(), 7, screen, &why);
  ASSERT_TRUE(point) << why;
  struct stat st {};
  EXPECT_NE(lstat(dead.c_str(), &st), 0);
  EXPECT_NE(lstat(deadNode.c_str(), &st), 0);
  EXPECT_EQ(lstat(live.c_str(), &st), 0);
  EXPECT_EQ(lstat(notASocket.c_str(), &st), 0);
  EXPECT_EQ(lstat(othersName.c_str(), &st), 0);
  if (asRoot) EXPECT_EQ(lstat(othersUser.c_str(), &st), 0);
  EXPECT_EQ(lstat(point->Path().c_str(), &st), 0);
  close(liveFd);
}

TEST(WatchPointTest, AWatcherGetsTheScreenAndIsDroppedWhenItStopsReading) {
  TempDir dir("brim_watch.");
  Screen screen;
  screen.Write("hello");
  std::string why;
  auto point = WatchPoint::Offer(dir.Path(), 1, screen, &why);
  ASSERT_TRUE(point) << why;
  auto reading = WatchClient::Connect(point->Path(), &why);
  ASSERT_TRUE(reading) << why;
  int stuck = ConnectTo(point->Path());
  ASSERT_GE(stuck, 0);
  Serve(*point);
  ASSERT_EQ(point->Watchers(), 2u);
  ASSERT_TRUE(reading->AwaitScreen(2000));
  EXPECT_EQ(reading->Memory().substr(0, 10),
            "h\x07"s
            "e\x07l\x07l\x07o\x07");

  // Keys and a command from the watcher.
  reading->SendKeys("x");
  reading->SendCommand(kWatchMoreTime);
  for (int i = 0; i < 20 && !point->HasKey(); ++i) Serve(*point);
  EXPECT_EQ(point->TakeKey(), 'x');
  EXPECT_EQ(point->TakeAsks().minutes, 5);

  // Far more than the bound, never read by one of them: that one goes, the other stays.
  for (int i = 0; i < 4000 && point->Watchers() == 2; ++i) {
    screen.GotoXY(1, 1 + i % 25);
    screen.Write(std::to_string(i));
    point->Publish();
    reading->Take();
    Serve(*point, 0);
  }
  EXPECT_EQ(point->Watchers(), 1u);
  close(stuck);
}

}  // namespace
}  // namespace plat
