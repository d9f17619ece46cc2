// The door started by a BBS package that hands over the caller's socket and names it in
// DOOR32.SYS: with no --link the door serves the caller there, telnet as the package left it,
// and gives the socket back on Quit; without a usable socket it serves standard I/O.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/call_script.h"
#include "support/door_prompts.h"
#include "support/door_session.h"

namespace {

using namespace std::string_literals;

// WWIV's DOOR32.SYS names the socket on line 2 (descriptor 9) and writes comm type 0.
constexpr int kWwivSocket = 9;

std::string Fixture(const std::string& file) {
  return std::string(BRIM_SOURCE_DIR) + "/tests/data/dropfiles/" + file;
}

// A drop directory of its own holding one fixture, as the package wrote it.
std::string DropWith(const DoorHome& home, const std::string& file) {
  std::string dir = home.dir + "/door32";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(Fixture(file),
                             dir + "/" + std::filesystem::path(file).filename().string());
  return dir;
}

// The package keeps its copy of the door's end while the door runs.
DoorStart OnTheSocket(const DoorHome& home, const SocketPair& socket) {
  DoorStart start;
  start.drop = DropWith(home, "wwiv/remote/door32.sys");
  start.fds = {{kWwivSocket, socket.door}};
  return start;
}

TEST(DoorDropSocket, ServesTheTelnetCallerAndLeavesTheSocketToThePackageOnQuit) {
  DoorHome home;
  WriteCurrentNote(home, "price \xFF once");
  SocketPair socket;
  ASSERT_GE(socket.caller, 0);
  int flagsBefore = fcntl(socket.door, F_GETFL);
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, OnTheSocket(home, socket)));
  CallerChannel caller(socket.caller, socket.caller);

  ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
  // The package negotiated already: no offers of the door's own.
  EXPECT_EQ(caller.All().find("\xFF\xFB"), std::string::npos);
  caller.Send("\xFF\xFB\x18\r\0"s);  // a client's WILL TERMINAL-TYPE, then Enter as CR NUL
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.Plain();
  caller.Send("R");
  ASSERT_TRUE(caller.WaitForBytes(" price \xFF\xFF once")) << caller.Plain();
  caller.Send("\r\n");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt));
  caller.Send("Q");
  EXPECT_TRUE(caller.WaitFor(kFarewell));
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  EXPECT_NE(home.Log().find(": John O'reilly exited Brimlet"), std::string::npos) << home.Log();

  // The connection is the package's again, open both ways, with its flags as they were.
  EXPECT_EQ(fcntl(socket.door, F_GETFL), flagsBefore);
  ASSERT_EQ(send(socket.door, "back at the BBS", 15, MSG_NOSIGNAL), 15);
  EXPECT_TRUE(caller.WaitForBytes("back at the BBS"));
  caller.Send("x");
  char got = 0;
  EXPECT_EQ(recv(socket.door, &got, 1, 0), 1);
  EXPECT_EQ(got, 'x');
}

// The socket is the board's relay to the caller: Log Off leaves it as Quit does, and the board
// takes the caller back.
TEST(DoorDropSocket, LogOffLeavesTheSocketToTheBoard) {
  DoorHome home;
  SocketPair socket;
  ASSERT_GE(socket.caller, 0);
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, OnTheSocket(home, socket)));
  CallerChannel caller(socket.caller, socket.caller);
  ASSERT_EQ(Walk(caller, kToTheMenu), "") << door.Err();
  caller.Send("L");
  ASSERT_TRUE(caller.WaitFor("(Y/N) : "));
  caller.Send("Y");
  EXPECT_TRUE(caller.WaitFor("<CLICK>"));
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  EXPECT_NE(home.Log().find(" elected to hangup"), std::string::npos) << home.Log();
  ASSERT_EQ(send(socket.door, "back at the BBS", 15, MSG_NOSIGNAL), 15);
  EXPECT_TRUE(caller.WaitForBytes("back at the BBS"));
}

// BBSDEV.DRP, found through BBSDEV_DRP, names the socket on line 3 and a UTF-8 caller on line 12:
// the door serves the socket in UTF-8 with no --link and no --charset, and leaves the socket to
// the board at Quit.
TEST(DoorDropSocket, ServesTheSocketAndCharacterSetABbsdevDrpNames) {
  DoorHome home;
  SocketPair socket;
  ASSERT_GE(socket.caller, 0);
  DoorStart start;
  start.drop = DropWith(home, "enigma/bbsdev-socket/BBSDEV.DRP");
  start.env = {"BBSDEV_DRP=" + start.drop + "/BBSDEV.DRP"};
  start.fds = {{9, socket.door}};  // the descriptor the fixture names
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, start));
  CallerChannel caller(socket.caller, socket.caller);
  ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
  EXPECT_NE(caller.All().find("\xE2\x94\x80"), std::string::npos);  // the rules' "─" in UTF-8
  EXPECT_EQ(caller.All().find("\xC4"), std::string::npos);          // never as CP437
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt));
  caller.Send("Q");
  EXPECT_TRUE(caller.WaitFor(kFarewell));
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  EXPECT_NE(home.Log().find(": Ghost exited Brimlet"), std::string::npos) << home.Log();
  ASSERT_EQ(send(socket.door, "back at the BBS", 15, MSG_NOSIGNAL), 15);
  EXPECT_TRUE(caller.WaitForBytes("back at the BBS"));
}

// Without a socket to take (ENiGMA's DOOR32.SYS names none; the descriptor WWIV's names is a
// pipe here) the caller is on standard input and output, as with any door on standard I/O. So is
// a caller that ENiGMA's files since 2026-09 call local, with --link=stdio, whichever file.
TEST(DoorDropSocket, WithoutASocketTheCallerIsOnStandardIo) {
  struct Case {
    const char* file;
    bool pipeAtTheHandle;
    const char* link;
  };
  for (const Case& c :
       {Case{"enigma/remote/door32.sys", false, ""}, Case{"wwiv/remote/door32.sys", true, ""},
        Case{"enigma/remote-stdio-2026-09/DORINFO1.DEF", false, "stdio"},
        Case{"enigma/remote-stdio-2026-09/door32.sys", false, "stdio"},
        Case{"enigma/remote-stdio-2026-09/DOOR.SYS", false, "stdio"}}) {
    SCOPED_TRACE(c.file);
    DoorHome home;
    int toDoor[2], fromDoor[2], other[2];
    ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(other, O_CLOEXEC), 0);
    DoorStart start;
    start.drop = DropWith(home, c.file);
    start.link = c.link;
    start.extraArgs = {"--no-pauses"};  // several calls in a row
    start.fds = {{0, toDoor[0]}, {1, fromDoor[1]}};
    if (c.pipeAtTheHandle) start.fds[kWwivSocket] = other[0];
    DoorProcess door;
    ASSERT_TRUE(door.Start(home, start));
    close(toDoor[0]);
    close(fromDoor[1]);
    CallerChannel caller(fromDoor[0], toDoor[1]);
    ASSERT_EQ(Walk(caller, kInAndOut), "") << door.Err();
    EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
    for (int fd : {fromDoor[0], toDoor[1], other[0], other[1]}) close(fd);
  }
}

}  // namespace
