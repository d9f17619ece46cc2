// The sysop's live view of a call: a watcher attached to a door that serves a caller on a socket
// sees what the caller sees, with the status line, types into the call as the door's own
// keyboard, and gives and takes minutes, locks the caller out and hangs up with its F-keys.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/call_script.h"
#include "support/door_prompts.h"
#include "support/door_session.h"
#include "support/other_user.h"
#include "support/process_runner.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "support/terminal_screen.h"

namespace {

const std::string kF1 = "\x1BOP", kF2 = "\x1BOQ", kF5 = "\x1B[15~", kF8 = "\x1B[19~",
                  kF9 = "\x1B[20~", kF10 = "\x1B[21~";

// The door's socket lives in its home for these tests, whatever the runner's environment says.
const std::string kNoRuntimeDir = "XDG_RUNTIME_DIR=";

// A door's start with its caller on the socket pair, as descriptor 3; runtimeEnv sets its
// XDG_RUNTIME_DIR.
DoorStart OnSocket(const SocketPair& pair, const std::string& runtimeEnv = kNoRuntimeDir) {
  DoorStart start;
  start.link = "socket:3";
  start.fds = {{3, pair.door}};
  start.env = {runtimeEnv};
  return start;
}

// A door of its own home with its caller on a socket, at the menu.
struct WatchedCall {
  DoorHome home;
  SocketPair pair;
  DoorProcess door;
  std::unique_ptr<CallerChannel> caller;

  // boardKeepsSocket: the board holds its copy of the door's end, as a relay does, so that the
  // caller's line drops only when the connection itself is shut down.
  explicit WatchedCall(bool boardKeepsSocket = false) {
    WriteCurrentNote(home, "a note for the watcher");
    EXPECT_TRUE(door.Start(home, OnSocket(pair)));
    if (!boardKeepsSocket) pair.HandedOver();
    caller = std::make_unique<CallerChannel>(pair.caller, pair.caller);
    EXPECT_TRUE(caller->WaitFor(kTitlePrompt)) << caller->Plain() << door.Err();
  }
  std::string Socket() const { return home.dir + "/brimlet-node1.sock"; }
  // A watcher of node 1 on a terminal of 80 x 25, started as that user when one is given.
  void Watch(ScreenSession& v, const std::vector<std::string>& args = {"--watch=1"}) {
    v.Start(BuiltProgram("brimlet"), home.dir, args, {"QUVEL=" + home.dir, kNoRuntimeDir});
  }
  // The caller's screen as a CP437 terminal shows it: each byte above 127 is its CP437
  // character (the sequences are ASCII).
  std::unique_ptr<TerminalScreen> CallerScreen() const {
    std::string utf8;
    for (char c : caller->All()) {
      if (static_cast<uint8_t>(c) < 128) utf8 += c;
      else plat::AppendUtf8(utf8, plat::Cp437ToUnicode(static_cast<uint8_t>(c)));
    }
    auto screen = std::make_unique<TerminalScreen>(25, 80, true, false);
    screen->Feed(utf8.data(), utf8.size());
    return screen;
  }
};

// The watcher shows the caller's rows 2 to 24 on its rows 1 to 23: the status line on row 25
// moves the screen up one row (row 25 of the door's screen, its local status bar, is the
// sysop's alone).
// Each cell alike: the character, the background, and the foreground where a character shows.
bool SameRow(const TerminalScreen& caller, int row, const ScreenSession& watcher, int at) {
  if (watcher.Row(at) != caller.RowText(row)) return false;
  for (int col = 1; col <= 80; ++col) {
    const TerminalScreen::Shown want = caller.ShownColours(row, col),
                                got = watcher.ShownColours(at, col);
    if (got.bg != want.bg || (watcher.Glyph(at, col) != ' ' && got.fg != want.fg)) return false;
  }
  return true;
}

void ExpectSameScreen(const WatchedCall& call, ScreenSession& watcher, int shift) {
  std::unique_ptr<TerminalScreen> caller = call.CallerScreen();
  for (int row = 1 + shift; row <= 24; ++row)
    ASSERT_TRUE(watcher.Until([&] { return SameRow(*caller, row, watcher, row - shift); }))
        << "row " << row << "\ncaller:  " << caller->RowText(row)
        << "\nwatcher: " << watcher.Row(row - shift);
}

TEST(SysopWatch, AWatcherSeesEveryScreenTheCallerSeesWithTheStatusLine) {
  WatchedCall call;
  ScreenSession watcher(ScreenSession::kPty, 25, 80);
  call.Watch(watcher);
  ASSERT_TRUE(watcher.WaitFor("Node1")) << watcher.Row(25);
  const std::string status = watcher.Row(25);
  EXPECT_NE(status.find("John Doe"), std::string::npos) << status;
  EXPECT_NE(status.find("38400 Ansi"), std::string::npos) << status;
  EXPECT_NE(status.find("KP:"), std::string::npos) << status;
  ExpectSameScreen(call, watcher, 1);

  call.caller->Send("\r");
  ASSERT_TRUE(call.caller->WaitFor(kMenuPrompt));
  ExpectSameScreen(call, watcher, 1);
  // The door's own status bar, kept from the caller, is the watcher's row 24.
  EXPECT_NE(watcher.Row(24).find("TL="), std::string::npos) << watcher.Row(24);

  call.caller->Send("R");
  ASSERT_TRUE(call.caller->WaitFor(kNotePrompt));
  ExpectSameScreen(call, watcher, 1);

  // Without the status line the whole screen shows where the caller has it.
  watcher.Send(kF2);
  ASSERT_TRUE(watcher.Until([&] { return watcher.Row(25).find("TL=") != std::string::npos; }));
  ExpectSameScreen(call, watcher, 0);

  // A second watcher at once; the first detaches, and the caller is none the wiser.
  ScreenSession second(ScreenSession::kPty, 25, 80);
  call.Watch(second);
  ASSERT_TRUE(second.WaitFor("Node1"));
  const std::size_t before = call.caller->All().size();
  watcher.Send(kF10);
  EXPECT_EQ(watcher.WaitExit(), 0);
  call.caller->Send("\r");
  ASSERT_TRUE(call.caller->WaitFor(kMenuPrompt));
  ExpectSameScreen(call, second, 1);
  call.caller->Send("Q");
  EXPECT_EQ(call.door.Wait(kPatienceMs), 0);
  EXPECT_TRUE(second.WaitFor("The call has ended."));
  EXPECT_EQ(second.WaitExit(), 0);
  EXPECT_GT(call.caller->All().size(), before);
  // The socket goes with the door.
  EXPECT_FALSE(std::filesystem::exists(call.Socket()));
}

// The caller's minutes on the door's status bar ("TL=00045"), moved up to the watcher's row 24.
int MinutesOnBar(const ScreenSession& watcher) {
  const std::string row = watcher.Row(24);
  const std::size_t at = row.find("TL=");
  return at == std::string::npos ? -1 : std::atoi(row.c_str() + at + 3);
}

TEST(SysopWatch, TheSysopTypesGivesTimeLocksOutAndHangsUp) {
  WatchedCall call(true);
  call.caller->Send("\r");
  ASSERT_TRUE(call.caller->WaitFor(kMenuPrompt));
  ScreenSession watcher(ScreenSession::kPty, 25, 80);
  call.Watch(watcher);
  ASSERT_TRUE(watcher.WaitFor("Node1"));

  // The help line names the sysop's keys.
  watcher.Send(kF1);
  ASSERT_TRUE(watcher.WaitFor("F9 hang up  F10 detach")) << watcher.Row(25);

  // The sysop's keys are the door's local keys: lower case "e" chooses the editor.
  watcher.Send("e");
  ASSERT_TRUE(call.caller->WaitFor(kFirstLinePrompt)) << call.caller->Plain();
  watcher.Send("hello from the sysop");
  ASSERT_TRUE(call.caller->WaitFor("hello from the sysop"));

  // Five minutes more: the door's TL= and the driver's time left follow (a minute may turn
  // meanwhile).
  ASSERT_TRUE(watcher.WaitFor("TL=000"));
  const int before = MinutesOnBar(watcher);
  watcher.Send(kF5);
  ASSERT_TRUE(watcher.Until([&] {
    const int now = MinutesOnBar(watcher);
    return (now == before + 5 || now == before + 4) &&
           watcher.Row(25).find("TL: " + std::to_string(now - 1) + ":") != std::string::npos;
  })) << watcher.Row(24)
      << "\n"
      << watcher.Row(25);

  // Locked out from the next call: the name is in NoNote.Cfg, written as BrimSet writes it.
  watcher.Send(kF8);
  watcher.Send(kF8);
  ASSERT_TRUE(watcher.WaitFor("locked out from the next call")) << watcher.Row(25);
  const std::string locked = call.home.Read("NoNote.Cfg");
  ASSERT_EQ(locked.size(), 7751u);
  EXPECT_EQ(locked.substr(81, 9), "\x08John Doe");
  EXPECT_EQ(locked.substr(337, 81), locked.substr(0, 81));  // every slot carries the banner
  EXPECT_EQ(locked[337 + 81], '\0');

  // Hung up as on a lost carrier: the caller's line drops though the board keeps its socket,
  // nothing is stored.
  const std::string database = call.home.Read("BRIMLET.DAT");
  watcher.Send(kF9);
  watcher.Send(kF9);
  EXPECT_TRUE(call.caller->WaitForEnd());
  EXPECT_EQ(call.door.Wait(kPatienceMs), 0) << call.door.Err();
  EXPECT_EQ(call.home.Read("BRIMLET.DAT"), database);
  EXPECT_NE(call.home.Log().find("John Doe"), std::string::npos);
  EXPECT_EQ(watcher.WaitExit(), 0);

  // The next call of the same caller is a locked one: no note entry on the menu.
  SocketPair pair;
  DoorProcess again;
  ASSERT_TRUE(again.Start(call.home, OnSocket(pair)));
  pair.HandedOver();
  CallerChannel caller(pair.caller, pair.caller);
  ASSERT_EQ(Walk(caller, kToTheMenu), "");
  EXPECT_EQ(caller.Plain().find("Enter A New Message"), std::string::npos);
  caller.Send("Q");
  EXPECT_EQ(again.Wait(kPatienceMs), 0);
}

// A door ended by a signal takes its socket with it; one killed outright leaves it, and the next
// door of the node takes the name over.
TEST(SysopWatch, AKilledDoorsSocketIsRemovedOrReplaced) {
  DoorHome home;
  const std::string socket = home.dir + "/brimlet-node1.sock";
  struct stat st {};
  ino_t left = 0;
  for (int signal : {SIGTERM, SIGKILL, 0}) {
    SCOPED_TRACE(signal);
    SocketPair pair;
    DoorProcess door;
    ASSERT_TRUE(door.Start(home, OnSocket(pair)));
    pair.HandedOver();
    CallerChannel caller(pair.caller, pair.caller);
    ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
    ASSERT_EQ(lstat(socket.c_str(), &st), 0);
    if (signal == 0) {
      // The socket the killed door left has made way for this door's own.
      EXPECT_NE(st.st_ino, left);
      ProcessOptions list;
      list.args = {"--watch"};
      list.env = {"QUVEL=" + home.dir, kNoRuntimeDir};
      EXPECT_NE(RunProcess(BuiltProgram("brimlet"), list).out.find("   1  John Doe"),
                std::string::npos);
      break;
    }
    left = st.st_ino;
    kill(door.pid(), signal);
    door.Wait(kPatienceMs);
    EXPECT_EQ(lstat(socket.c_str(), &st) == 0, signal == SIGKILL);
  }
}

// A second door of node 1 takes its process id for a node. Its row lines up with the header
// however long the number, and its socket, left when it is killed, goes when the next door
// makes its own; the live door's stays.
TEST(SysopWatch, APidNamedDoorIsListedInLineAndItsKilledSocketGoesWithTheNextDoor) {
  WatchedCall call;
  // The callers' lines stay open as long as the test runs.
  std::vector<std::unique_ptr<SocketPair>> pairs;
  std::vector<std::unique_ptr<CallerChannel>> callers;
  auto startSecond = [&](DoorProcess& door) {
    SocketPair& pair = *pairs.emplace_back(std::make_unique<SocketPair>());
    ASSERT_TRUE(door.Start(call.home, OnSocket(pair)));
    pair.HandedOver();
    callers.push_back(std::make_unique<CallerChannel>(pair.caller, pair.caller));
    ASSERT_TRUE(callers.back()->WaitFor(kTitlePrompt)) << door.Err();
  };
  DoorProcess second;
  startSecond(second);
  const std::string pidSocket =
      call.home.dir + "/brimlet-node" + std::to_string(second.pid()) + ".sock";
  struct stat st {};
  ASSERT_EQ(lstat(pidSocket.c_str(), &st), 0);

  ProcessOptions list;
  list.args = {"--watch"};
  list.env = {"QUVEL=" + call.home.dir, kNoRuntimeDir};
  std::istringstream rows(RunProcess(BuiltProgram("brimlet"), list).out);
  std::string header, first, next;
  std::getline(rows, header);
  std::getline(rows, first);
  std::getline(rows, next);
  EXPECT_NE(next.find(std::to_string(second.pid())), std::string::npos) << next;
  for (const std::string& row : {first, next}) {
    EXPECT_EQ(row.find("John Doe"), header.find("Caller")) << header << "\n" << row;
    EXPECT_EQ(row.find("socket:3"), header.find("Link")) << header << "\n" << row;
  }

  kill(second.pid(), SIGKILL);
  second.Wait(kPatienceMs);
  ASSERT_EQ(lstat(pidSocket.c_str(), &st), 0);
  DoorProcess third;
  startSecond(third);
  EXPECT_NE(lstat(pidSocket.c_str(), &st), 0);
  EXPECT_EQ(lstat(call.Socket().c_str(), &st), 0);
}

// Where the door cannot make its socket, its start-up lines say why (the call goes on); where it
// can, they say nothing of it.
TEST(SysopWatch, ADoorWithoutItsSocketSaysWhyAmongItsStartUpLines) {
  DoorHome home;
  const std::string missing = home.dir + "/missing";
  const std::string deep = home.dir + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
  std::filesystem::create_directories(deep);
  const struct {
    std::string runtimeDir;
    std::string said;  // empty: no line of the watch
  } cases[] = {
      {missing, "No sysop's watch for this call: " + missing + ": No such file or directory"},
      {deep, "No sysop's watch for this call: the socket's path is too long: " + deep},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runtimeDir);
    SocketPair pair;
    DoorProcess door;
    ASSERT_TRUE(door.Start(home, OnSocket(pair, "XDG_RUNTIME_DIR=" + c.runtimeDir)));
    pair.HandedOver();
    CallerChannel caller(pair.caller, pair.caller);
    ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
    caller.Send("\rQ");
    EXPECT_EQ(door.Wait(kPatienceMs), 0);
    if (c.said.empty())
      EXPECT_EQ(door.Err().find("sysop's watch"), std::string::npos) << door.Err();
    else EXPECT_NE(door.Err().find(c.said), std::string::npos) << door.Err();
  }
}

// A caller at the door's own keyboard may be watched too, from another terminal; there is no
// line to hang up.
TEST(SysopWatch, ALocalCallIsWatchedFromAnotherTerminal) {
  DoorHome home("COM0", "0");
  ScreenSession door(ScreenSession::kPty, BuiltProgram("brimlet"), home.dir, {"/D:" + home.drop},
                     {"QUVEL=" + home.dir, kNoRuntimeDir});
  ASSERT_TRUE(door.WaitFor("To Continue")) << door.Output();
  ScreenSession watcher(ScreenSession::kPty, 25, 80);
  watcher.Start(BuiltProgram("brimlet"), home.dir, {"--watch=1"},
                {"QUVEL=" + home.dir, kNoRuntimeDir});
  ASSERT_TRUE(watcher.Until([&] {
    return watcher.Row(25).find("Local Ansi") != std::string::npos;
  })) << watcher.Row(25);
  watcher.Send(kF9);
  watcher.Send(kF9);
  ASSERT_TRUE(watcher.WaitFor("No line to hang up")) << watcher.Row(25);
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Make A Selection"));
  ASSERT_TRUE(watcher.WaitFor("Make A Selection"));
  door.Send("Q");
  EXPECT_EQ(door.WaitExit(), 0);
  EXPECT_TRUE(watcher.WaitFor("The call has ended."));
}

// A door a board's service starts has no runtime directory and puts its socket in its home; the
// sysop's login session has one of its own. The watcher finds the door in either.
TEST(SysopWatch, ADoorWithoutARuntimeDirectoryIsFoundFromASessionWithOne) {
  WatchedCall call;
  TempDir runtime("brim_runtime.");
  const std::string sessionDir = "XDG_RUNTIME_DIR=" + runtime.Path();
  ProcessOptions list;
  list.args = {"--watch"};
  list.env = {"QUVEL=" + call.home.dir, sessionDir};
  const ProcessResult listed = RunProcess(BuiltProgram("brimlet"), list);
  EXPECT_NE(listed.out.find("   1  John Doe"), std::string::npos) << listed.out << listed.err;

  ScreenSession watcher(ScreenSession::kPty, 25, 80);
  watcher.Start(BuiltProgram("brimlet"), call.home.dir, {"--watch=1"},
                {"QUVEL=" + call.home.dir, sessionDir});
  ASSERT_TRUE(watcher.WaitFor("Node1")) << watcher.Row(25);
  ExpectSameScreen(call, watcher, 1);
  watcher.Send(kF10);
  EXPECT_EQ(watcher.WaitExit(), 0);
  call.caller->Send("\r");
  ASSERT_TRUE(call.caller->WaitFor(kMenuPrompt));
  call.caller->Send("Q");
  EXPECT_EQ(call.door.Wait(kPatienceMs), 0);
}

TEST(SysopWatch, TheSocketIsTheOwnersAloneAndTheListNamesTheCall) {
  WatchedCall call;
  struct stat st {};
  ASSERT_EQ(lstat(call.Socket().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ProcessOptions list;
  list.args = {"--watch"};
  list.env = {"QUVEL=" + call.home.dir, kNoRuntimeDir};
  ProcessResult listed = RunProcess(BuiltProgram("brimlet"), list);
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_NE(listed.out.find("   1  John Doe"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("socket:3"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("title"), std::string::npos) << listed.out;

  // Another user is shut out, whatever the socket's rights (root's are not bound by them), and
  // told why rather than that no door runs.
  if (getuid() == 0) {
    ProcessOptions barred;
    barred.args = {"--watch=1"};
    barred.env = {"QUVEL=" + call.home.dir, kNoRuntimeDir};
    barred.runAsUser = kUnprivilegedUser;
    ProcessResult denied = RunProcess(BuiltProgram("brimlet"), barred);
    EXPECT_EQ(denied.exitCode, 1);
    EXPECT_NE(denied.err.find(call.Socket() + ": Permission denied; watch as the user the door"),
              std::string::npos)
        << denied.err;
    barred.args = {"--watch"};
    const ProcessResult hidden = RunProcess(BuiltProgram("brimlet"), barred);
    EXPECT_NE(hidden.out.find(call.home.dir + ": Permission denied; watch as the user the door"),
              std::string::npos)
        << hidden.out;
    EXPECT_EQ(hidden.out.find("No door is running"), std::string::npos) << hidden.out;
    chmod(call.Socket().c_str(), 0666);
    chmod(call.home.dir.c_str(), 0755);
    ProcessOptions other;
    other.args = {"--watch=1"};
    other.env = {"QUVEL=" + call.home.dir, kNoRuntimeDir};
    other.runAsUser = kUnprivilegedUser;
    ProcessResult refused = RunProcess(BuiltProgram("brimlet"), other);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("another user"), std::string::npos) << refused.err;
  }
  call.caller->Send("\r");
  ASSERT_TRUE(call.caller->WaitFor(kMenuPrompt));
  call.caller->Send("Q");
  EXPECT_EQ(call.door.Wait(kPatienceMs), 0);
}

}  // namespace
