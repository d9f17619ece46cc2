// The door under each way a BBS package hands it its caller: a socket carrying raw bytes, the
// caller's own telnet socket, a server the door connects to, the door's own telnet listener and
// a serial line. The caller types through the title screen and the menu and leaves, hangs up,
// or drops the line.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/call_script.h"
#include "support/door_prompts.h"
#include "support/door_session.h"

namespace {

using namespace std::string_literals;

const std::string kOffers = "\xFF\xFB\x01\xFF\xFB\x03";

// A door that misses a dropped line waits out the caller's minutes; one that notices is gone
// within a second or so. The bound leaves room for a loaded machine.
constexpr int64_t kPromptlyMs = 10000;
// One round of "+++" and "ATH0" alone takes over six seconds.
constexpr int64_t kNoModemRoundsMs = 6000;

DoorStart Via(const std::string& link, std::map<int, int> fds) {
  DoorStart start;
  start.link = link;
  start.fds = std::move(fds);
  return start;
}

int64_t Ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TEST(DoorLinks, RawSocketPassesEveryByteOnce) {
  DoorHome home;
  WriteCurrentNote(home, "price \xFF\xFF once");
  SocketPair pair;
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, Via("socket:3", {{3, pair.door}})));
  pair.HandedOver();
  CallerChannel caller(pair.caller, pair.caller);

  ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << caller.Plain() << door.Err();
  EXPECT_NE(caller.All().substr(0, 3), "\xFF\xFB\x01");  // no telnet on a raw socket
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.Plain();
  caller.Send("R");
  ASSERT_TRUE(caller.WaitForBytes(" price \xFF\xFF once")) << caller.Plain();
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt));
  caller.Send("q");
  EXPECT_TRUE(caller.WaitFor(kFarewell));
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  EXPECT_TRUE(caller.WaitForEnd());
}

TEST(DoorLinks, TelnetSocketNegotiatesEscapesAndTakesEitherEnter) {
  DoorHome home;
  WriteCurrentNote(home, "price \xFF once");
  SocketPair pair;
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, Via("telnet:3", {{3, pair.door}})));
  pair.HandedOver();
  CallerChannel caller(pair.caller, pair.caller);

  ASSERT_TRUE(caller.WaitForBytes(kOffers));
  EXPECT_EQ(caller.All().substr(0, 6), kOffers);  // the very first bytes
  caller.Send("\xFF\xFD\x01\xFF\xFD\x03\xFF\xFD\x00\xFF\xFB\x00"s);
  ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
  caller.Send("\r\0"s);  // CR NUL: one Enter
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.Plain();
  caller.Send("R");
  ASSERT_TRUE(caller.WaitForBytes(" price \xFF\xFF once")) << caller.Plain();
  caller.Send("\r\n");  // CR LF: one Enter, so the menu is not left at once
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt));
  EXPECT_NE(caller.All().find("\xFF\xFB\x00\xFF\xFD\x00"s), std::string::npos);  // binary
  caller.Send("Q");
  EXPECT_TRUE(caller.WaitFor(kFarewell));
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
}

TEST(DoorLinks, ConnectsToTheServerTheBbsOpened) {
  // The server named by its address, and by a host name the door must look up itself.
  for (const char* host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    DoorHome home;
    int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};  // port 0: one the system knows to be free
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(server, 1), 0);
    socklen_t len = sizeof a;
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&a), &len), 0);
    int port = ntohs(a.sin_port);
    DoorProcess door;
    ASSERT_TRUE(door.Start(home, Via(std::string("tcp:") + host + ":" + std::to_string(port), {})));
    pollfd connecting{server, POLLIN, 0};
    ASSERT_EQ(poll(&connecting, 1, kPatienceMs), 1) << door.Err();
    int fd = accept(server, nullptr, nullptr);
    ASSERT_GE(fd, 0);
    CallerChannel caller(fd, fd);

    ASSERT_EQ(Walk(caller, kToTheMenu), "") << door.Err();
    caller.Send("L");
    ASSERT_TRUE(caller.WaitFor("(Y/N) : "));
    int64_t start = Ms();
    caller.Send("Y");
    EXPECT_TRUE(caller.WaitForEnd());  // the line drops with DTR
    EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
    EXPECT_LT(Ms() - start, kNoModemRoundsMs);
    EXPECT_EQ(caller.All().find("+++"), std::string::npos);
    EXPECT_NE(home.Log().find(" elected to hangup"), std::string::npos) << home.Log();
    close(fd);
    close(server);
  }
}

void ListenForATelnetCaller(const char* dropPort);

// Also for a drop file that says the caller is at the console (the demo home's node1): the link
// given serves the caller.
TEST(DoorLinks, ListensForATelnetCaller) {
  for (const char* port : {"COM1", "COM0"}) {
    SCOPED_TRACE(port);
    ListenForATelnetCaller(port);
  }
}

void ListenForATelnetCaller(const char* dropPort) {
  DoorHome home(dropPort);
  DoorProcess door;
  // On port 0 the system gives the door a free port, which it names while it waits; a port the
  // test had found free could be taken by another test before the door bound it.
  ASSERT_TRUE(door.Start(home, Via("listen:127.0.0.1:0", {})));
  const std::string waiting = "Waiting for a telnet caller on 127.0.0.1:";
  int port = 0;
  for (int64_t until = Ms() + kPatienceMs; port == 0 && Ms() < until; usleep(10000)) {
    const std::string& err = door.Err();
    std::size_t at = err.find(waiting);
    std::size_t end =
        at == std::string::npos ? at : err.find_first_not_of("0123456789", at + waiting.size());
    if (end != std::string::npos) port = std::atoi(err.c_str() + at + waiting.size());
  }
  ASSERT_GT(port, 0) << door.Err();
  int fd = ConnectLoopback(port, kPatienceMs);
  ASSERT_GE(fd, 0) << door.Err();
  CallerChannel caller(fd, fd);
  ASSERT_TRUE(caller.WaitForBytes(kOffers)) << door.Err();
  caller.Send("\xFF\xFD\x01\xFF\xFD\x03"s);
  ASSERT_TRUE(caller.WaitFor(kTitlePrompt));
  caller.Send("\r\n");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt));
  EXPECT_EQ(ConnectLoopback(port, 0), -1);  // one caller only
  caller.Send("Q");
  EXPECT_TRUE(caller.WaitFor(kFarewell));
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  // The sysop learnt where the door waited (a headless local screen writes to stderr).
  EXPECT_NE(door.Err().find("Waiting for a telnet caller on 127.0.0.1:" + std::to_string(port)),
            std::string::npos)
      << door.Err();
  close(fd);
}

// A caller the door refuses for having no ANSI reads why, as plain text, before the door ends:
// on standard input and output, and from a listener, which waits for that caller first.
TEST(DoorLinks, ARefusedCallerReadsTheRefusal) {
  const std::string told = "Sorry, Brimlet can only be accessed by ANSi Users\r\n";
  for (const char* link : {"stdio", "listen:127.0.0.1:0"}) {
    SCOPED_TRACE(link);
    DoorHome home;
    std::ofstream(home.drop + "/DORINFO1.DEF", std::ios::binary | std::ios::trunc)
        << ("TEST BBS\r\nSYSOP\r\nNAME\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJOHN\r\n"
            "DOE\r\nX\r\n0\r\n100\r\n45\r\n");
    int toDoor[2], fromDoor[2];
    ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
    const bool onStdio = std::string(link) == "stdio";
    DoorProcess door;
    DoorStart start = Via(link, {});
    if (onStdio) start.fds = {{0, toDoor[0]}, {1, fromDoor[1]}};
    start.extraArgs = {"--no-pauses"};
    ASSERT_TRUE(door.Start(home, start));
    close(toDoor[0]);
    close(fromDoor[1]);
    int fd = -1;
    if (!onStdio) {
      const std::string waiting = "Waiting for a telnet caller on 127.0.0.1:";
      int port = 0;
      for (int64_t until = Ms() + kPatienceMs; port == 0 && Ms() < until; usleep(10000)) {
        const std::string& err = door.Err();
        if (std::size_t at = err.find(waiting);
            at != std::string::npos &&
            err.find_first_not_of("0123456789", at + waiting.size()) != std::string::npos)
          port = std::atoi(err.c_str() + at + waiting.size());
      }
      ASSERT_GT(port, 0) << door.Err();
      fd = ConnectLoopback(port, kPatienceMs);
      ASSERT_GE(fd, 0) << door.Err();
    }
    CallerChannel caller(onStdio ? fromDoor[0] : fd, onStdio ? toDoor[1] : fd);
    EXPECT_TRUE(caller.WaitForEnd());
    EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
    const std::string& all = caller.All();
    EXPECT_EQ(all.substr(all.size() >= told.size() ? all.size() - told.size() : 0), told);
    EXPECT_EQ(all.find('\x1B'), std::string::npos);
    for (int end : {fromDoor[0], toDoor[1], fd})
      if (end >= 0) close(end);
  }
}

TEST(DoorLinks, SerialLineHangsUpWithoutModemCommands) {
  DoorHome home("COM1", "2400 BAUD,N,8,1");
  int master, slave;
  char name[128];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, Via(std::string("tty:") + name, {})));
  CallerChannel caller(master, master);
  ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
  close(slave);  // the door has the line open itself now
  termios line{};
  ASSERT_EQ(tcgetattr(master, &line), 0);
  EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B2400));  // the drop file's connect rate
  EXPECT_FALSE(line.c_lflag & (ICANON | ECHO));
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt));
  caller.Send("L");
  ASSERT_TRUE(caller.WaitFor("(Y/N) : "));
  caller.Send("y");
  EXPECT_TRUE(caller.WaitForEnd());
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  EXPECT_EQ(caller.All().find("ATH0"), std::string::npos);
  close(master);
}

// Log Off on stdio: the door lets go of its standard input and output, which the package sees as
// the line dropping; no modem commands reach the caller's screen.
TEST(DoorLinks, LogOffOnStdioDropsTheDoorsEnds) {
  DoorHome home;
  int toDoor[2], fromDoor[2];
  ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, Via("stdio", {{0, toDoor[0]}, {1, fromDoor[1]}})));
  close(toDoor[0]);
  close(fromDoor[1]);
  CallerChannel caller(fromDoor[0], toDoor[1]);
  ASSERT_EQ(Walk(caller, kToTheMenu), "") << door.Err();
  caller.Send("L");
  ASSERT_TRUE(caller.WaitFor("(Y/N) : "));
  int64_t start = Ms();
  caller.Send("Y");
  EXPECT_TRUE(caller.WaitFor("<CLICK>"));
  EXPECT_TRUE(caller.WaitForEnd());
  EXPECT_LT(Ms() - start, kNoModemRoundsMs);
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  EXPECT_EQ(caller.All().find("+++"), std::string::npos);
  close(fromDoor[0]);
  close(toDoor[1]);
}

// A BBS that runs the door on a pseudo-terminal closes its end when the caller goes: the door
// gets SIGHUP on its controlling terminal, which is a lost carrier, not a killed program.
TEST(DoorLinks, AHungUpTerminalIsALostCarrier) {
  DoorHome home;
  int master, slave;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  DoorProcess door;
  DoorStart start = Via("stdio", {{0, slave}, {1, slave}});
  start.controllingTty = true;
  ASSERT_TRUE(door.Start(home, start));
  close(slave);
  CallerChannel caller(master, master);
  ASSERT_EQ(Walk(caller, kToTheMenu), "") << door.Err();  // the door waits for a choice now
  int64_t start_ms = Ms();
  close(master);
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  EXPECT_LT(Ms() - start_ms, kPromptlyMs);
}

// A caller who disconnects at a waiting point ends the door promptly, whatever the link: every
// link kind at every waiting point.
struct DropLink {
  const char* name;
  const char* text;
  std::string enter;  // how the caller's terminal sends Enter on this link
};

struct WaitingPoint {
  const char* name;
  std::vector<std::pair<std::string, std::string>> steps;  // after the title: wait for, then
                                                           // type ("\r" is the link's Enter)
  bool inEditor = false;
  std::string waiting;  // what the door shows last before it waits (empty: the title's prompt)
};

void PrintTo(const DropLink& link, std::ostream* out) { *out << link.text; }
void PrintTo(const WaitingPoint& point, std::ostream* out) { *out << point.name; }

// The keys with every Enter as the link sends it.
std::string OnLink(const DropLink& link, const std::string& keys) {
  std::string sent;
  for (char c : keys) sent += c == '\r' ? link.enter : std::string(1, c);
  return sent;
}

class DropTheLine : public ::testing::TestWithParam<std::tuple<DropLink, WaitingPoint>> {};

TEST_P(DropTheLine, EndsTheDoorPromptly) {
  const auto& [link, point] = GetParam();
  DoorHome home;
  WriteCurrentNote(home, "a note");
  DoorProcess door;
  std::unique_ptr<CallerChannel> caller;
  SocketPair pair;
  int toDoor[2] = {-1, -1}, fromDoor[2] = {-1, -1};
  bool stdio = std::string(link.text) == "stdio";
  if (stdio) {
    ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
    ASSERT_TRUE(door.Start(home, Via(link.text, {{0, toDoor[0]}, {1, fromDoor[1]}})));
    close(toDoor[0]);
    close(fromDoor[1]);
    caller = std::make_unique<CallerChannel>(fromDoor[0], toDoor[1]);
  } else {
    ASSERT_TRUE(door.Start(home, Via(link.text, {{3, pair.door}})));
    pair.HandedOver();
    caller = std::make_unique<CallerChannel>(pair.caller, pair.caller);
  }
  ASSERT_TRUE(caller->WaitFor(kTitlePrompt)) << door.Err();
  for (const auto& [text, keys] : point.steps) {
    if (!text.empty()) {
      ASSERT_TRUE(caller->WaitFor(text)) << caller->Plain();
    }
    caller->Send(OnLink(link, keys));
  }
  if (!point.waiting.empty()) {
    ASSERT_TRUE(caller->WaitFor(point.waiting)) << caller->Plain();
  }
  int64_t start = Ms();
  if (stdio) {
    close(toDoor[1]);
    close(fromDoor[0]);
  } else {
    close(pair.caller);
    pair.caller = -1;
  }
  // Inside the note editor a loss may also be caught by the editor's own test (exit code 5).
  int code = door.Wait(kPatienceMs);
  EXPECT_TRUE(code == 0 || (point.inEditor && code == 5)) << code << door.Err();
  EXPECT_LT(Ms() - start, kPromptlyMs);
  // Nothing half-done is left: the one note there was, and a log of whole lines.
  EXPECT_EQ(home.Read("BRIMLET.DAT").size(), 4109u);
  std::string log = home.Log();
  EXPECT_NE(log.find(" ran Brimlet\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    DoorLinks, DropTheLine,
    ::testing::Combine(
        ::testing::Values(DropLink{"Telnet", "telnet:3", "\r\0"s},
                          DropLink{"Stdio", "stdio", "\r"}),
        ::testing::Values(
            WaitingPoint{"Title", {}, false, ""},
            WaitingPoint{"Menu", {{"", "\r"}}, false, kMenuPrompt},
            WaitingPoint{"HangUpQuestion", {{"", "\r"}, {kMenuPrompt, "L"}}, false, kHangUpPrompt},
            WaitingPoint{"NoteDisplay", {{"", "\r"}, {kMenuPrompt, "R"}}, false, kNotePrompt},
            WaitingPoint{
                "EditorLine", {{"", "\r"}, {kMenuPrompt, "E"}, {"[01]->", "ab"}}, true, "ab"},
            WaitingPoint{"SavePrompt",
                         {{"", "\r"}, {kMenuPrompt, "E"}, {"[01]->", "hi\r\r"}},
                         true,
                         kSavePrompt},
            WaitingPoint{"AliasQuestion",
                         {{"", "\r"}, {kMenuPrompt, "E"}, {"[01]->", "hi\r\r"}, {kSavePrompt, "Y"}},
                         false,
                         kAliasPrompt})),
    [](const ::testing::TestParamInfo<DropTheLine::ParamType>& param) {
      return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
    });

}  // namespace
