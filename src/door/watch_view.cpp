#include "door/watch_view.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "door/door_paths.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"
#include "platform/terminal/keyboard.h"
#include "platform/watch_client.h"
#include "platform/watch_protocol.h"

namespace door {

using driver::DecimalText;
using driver::DirectWrite;
using driver::DrawStatusLine;
using driver::DriverState;
using driver::DriverStateRecord;
using driver::PadRight;
using driver::TwoDigits;

using common::HomeDirFrom;

const char* const kWatchKeysHelp =
    " F1 help  F2 status  F5 +5 min  F6 -5 min  F8 lock out  F9 hang up  F10 detach";

namespace {

constexpr int kStatusRow = 25;
constexpr int kDoorInactivityLimit = 600;  // the door's own limit, for the idle display's warning
constexpr int64_t kMessageMs = 4000;       // how long a line for the sysop stays on the status row
constexpr int64_t kConfirmMs = 3000;       // the second press of F8 or F9 must come within this

std::string HomeOf(const std::optional<std::string>& home) {
  return plat::WatchHome(HomeDirFrom(home ? home : plat::Pc().dos().GetEnv("QUVEL")));
}

// Where the doors of home h may have their sockets: in the watcher's runtime directory when it
// has one, and in the home, where a door started without one (by a board's service, say) puts
// its socket while the sysop's login session has a runtime directory of its own.
std::vector<std::string> WatchDirsOf(const std::string& h) {
  std::vector<std::string> dirs{plat::WatchDirFor(h)};
  if (dirs.front() != h) dirs.push_back(h);
  return dirs;
}

std::string Cut(const std::string& text, std::size_t width) {
  std::string t = text.substr(0, width);
  t.resize(width, ' ');
  return t;
}

std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// "M:SS", as the driver's timers show a count of seconds.
std::string MinutesSeconds(int32_t seconds) {
  return DecimalText(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

class View {
 public:
  explicit View(std::unique_ptr<plat::WatchClient> client) : client_(std::move(client)) {}
  void Run();

 private:
  int64_t Now() { return plat::Pc().clock().MonotonicMs(); }
  void Draw();
  void DrawStatusRow();
  void DrawTimers();
  void Key(uint8_t key);
  void Command(uint8_t scan);
  // A line for the sysop over the status row's names; whole: over the timers too.
  void Say(const std::string& text, bool whole = false) {
    message_ = text;
    messageWhole_ = whole;
    messageUntil_ = Now() + kMessageMs;
  }

  std::unique_ptr<plat::WatchClient> client_;
  bool statusShown_ = true;
  std::string message_;
  bool messageWhole_ = false;
  int64_t messageUntil_ = 0;
  int64_t statusAt_ = 0;  // when the last status came, for the idle count
  uint8_t armed_ = 0;     // F8 or F9 pressed once, awaiting the second press
  int64_t armedUntil_ = 0;
};

void View::DrawStatusRow() {
  DriverStateRecord& d = DriverState;
  const plat::WatchStatus& s = client_->Status();
  d.CallerName = s.caller;
  d.CallerAlias = s.alias;
  d.ShowNode = true;
  d.NodeNumber = static_cast<uint8_t>(s.node);
  d.BaudRate = static_cast<int32_t>(s.rate);
  d.Emulation = static_cast<uint8_t>(s.emulation);
  d.StatusRow = kStatusRow;
  d.ShowIdentLine = false;
  plat::Screen& screen = plat::Pc().screen();
  screen.Window(1, 1, 80, 25);
  screen.GotoXY(1, 1);
  DrawStatusLine();
  screen.Window(1, 1, 80, 25);
  DrawTimers();
}

void View::DrawTimers() {
  const DriverStateRecord& d = DriverState;
  const plat::WatchStatus& s = client_->Status();
  const int32_t idle = s.idleSeconds + static_cast<int32_t>((Now() - statusAt_) / 1000);
  const bool warn = idle >= kDoorInactivityLimit - 60;
  DirectWrite(65, kStatusRow, idle > 15 ? MinutesSeconds(idle) : "0:00",
              warn ? d.StatusIdleWarnColor : d.StatusIdleColor);
  // The door counts a minute off at every turn of the clock's minute.
  const int32_t left = (s.minutesLeft - 1) * 60 + (60 - plat::Pc().clock().Now().second);
  if (s.minutesLeft <= 0)
    DirectWrite(74, kStatusRow, PadRight("-" + MinutesSeconds(-s.minutesLeft * 60), 6),
                d.StatusTimeOutColor);
  else DirectWrite(74, kStatusRow, PadRight(MinutesSeconds(left), 6), d.StatusTimeColor);
}

void View::Draw() {
  plat::Screen& screen = plat::Pc().screen();
  const std::string& mem = client_->Memory();
  screen.SetBlinkEnabled(client_->Blink());
  // With the status line the door's screen moves up one row, as the driver's own line pushes
  // a local screen up; its first row is out of sight meanwhile.
  const int shift = statusShown_ ? 1 : 0;
  for (int row = 1 + shift; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const std::size_t at = static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2);
      screen.PokeCell(col, row - shift, static_cast<uint8_t>(mem[at]),
                      static_cast<uint8_t>(mem[at + 1]));
    }
  if (statusShown_) DrawStatusRow();
  // The timers (from column 61) stay in sight under a line that is not the help.
  if (Now() < messageUntil_) {
    const std::size_t width = messageWhole_ || !statusShown_ ? 80 : 60;
    DirectWrite(1, kStatusRow, PadRight((" " + message_).substr(0, width), width), 0x1F);
  }
  const int row = client_->CursorRow() - shift;
  const bool shown = client_->CursorVisible() && row >= 1;
  screen.SetCursorShape(shown ? 6 : 0x20, 7);
  if (row >= 1) screen.GotoXY(client_->CursorCol(), row);
}

void View::Command(uint8_t scan) {
  switch (scan) {
    case plat::kScanF1: Say(kWatchKeysHelp, true); break;
    case plat::kScanF1 + 1: statusShown_ = !statusShown_; break;
    case plat::kScanF1 + 4: client_->SendCommand(plat::kWatchMoreTime); break;
    case plat::kScanF1 + 5: client_->SendCommand(plat::kWatchLessTime); break;
    case plat::kScanF1 + 7:
    case plat::kScanF1 + 8: {
      const bool hangUp = scan == plat::kScanF1 + 8;
      if (armed_ == scan && Now() < armedUntil_) {
        client_->SendCommand(hangUp ? plat::kWatchHangUp : plat::kWatchLockOut);
        armed_ = 0;
        Say(hangUp ? "Hanging up." : "Locking out.");
        break;
      }
      armed_ = scan;
      armedUntil_ = Now() + kConfirmMs;
      Say(std::string(hangUp ? "Hang up " : "Lock out ") + client_->Status().caller + "? Press " +
          (hangUp ? "F9" : "F8") + " again.");
      break;
    }
    case plat::kScanF10: throw plat::ProgramExit{0};
    default:
      // Every other extended key is the door's, as typed at its keyboard.
      client_->SendKeys(std::string{'\0', static_cast<char>(scan)});
      break;
  }
}

void View::Key(uint8_t key) { client_->SendKeys(std::string(1, static_cast<char>(key))); }

void View::Run() {
  plat::Platform& pc = plat::Pc();
  plat::Keyboard& keyboard = pc.keyboard();
  if (keyboard.Gone())
    throw plat::ProgramExit{1, "brimlet --watch: watching a call needs a terminal."};
  DriverState = DriverStateRecord{};
  statusAt_ = Now();
  for (;;) {
    if (!client_->Take()) break;
    if (client_->TakeStatusChanged()) statusAt_ = Now();
    if (std::optional<std::string> text = client_->TakeText()) Say(*text);
    while (keyboard.KeyPressed()) {
      const uint8_t key = keyboard.TakeKey();
      if (key == 0 && keyboard.KeyPressed()) Command(keyboard.TakeKey());
      else Key(key);
    }
    if (client_->Ended()) break;
    Draw();
    // The timers go on by the second; the message and a first F8 or F9 run out.
    const int64_t now = Now();
    pc.WakeBy(now + 1000 - now % 1000);
    if (now < messageUntil_) pc.WakeBy(messageUntil_);
    pc.WakeOnInput(client_->Fd());
    if (keyboard.Gone()) throw plat::ProgramExit{1, "The terminal has gone."};
    pc.Idle();
  }
  const std::string refusal = client_->Refusal();
  plat::Screen& screen = pc.screen();
  if (!refusal.empty()) throw plat::ProgramExit{1, refusal};
  screen.Window(1, 1, 80, 25);
  DirectWrite(1, kStatusRow, PadRight(" The call has ended.", 80), 0x1F);
  screen.GotoXY(1, 25);
  throw plat::ProgramExit{0};
}

}  // namespace

void RunWatchList(const std::optional<std::string>& home) {
  const std::string h = HomeOf(home);
  plat::Screen& screen = plat::Pc().screen();
  int shown = 0;
  std::vector<plat::WatchEntry> entries;
  std::vector<std::string> unreachable;
  for (const std::string& dir : WatchDirsOf(h)) {
    std::vector<plat::WatchEntry> found = plat::ListWatchPoints(dir, &unreachable);
    entries.insert(entries.end(), found.begin(), found.end());
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const plat::WatchEntry& a, const plat::WatchEntry& b) {
                     return a.status.node < b.status.node;
                   });
  std::erase_if(entries, [&h](const plat::WatchEntry& e) { return e.status.home != h; });
  // A door named after its process id has a node of five digits or more: the column widens.
  std::size_t nodeWidth = 4;
  for (const plat::WatchEntry& e : entries)
    nodeWidth = std::max(nodeWidth, std::to_string(e.status.node).size());
  for (const plat::WatchEntry& e : entries) {
    const plat::WatchStatus& s = e.status;
    if (shown++ == 0) {
      screen.Write(PadRight("Node", static_cast<int>(nodeWidth)) +
                   "  Caller                    Link            Left  Doing");
      screen.WriteLn();
    }
    screen.Write(Right(std::to_string(s.node), nodeWidth) + "  " + Cut(s.caller, 24) + "  " +
                 Cut(s.link, 14) + Right(std::to_string(s.minutesLeft), 6) + "  " + s.doing);
    screen.WriteLn();
  }
  // A door whose socket this user may not open may well be running: it is named, not hidden.
  for (const std::string& socket : unreachable) {
    screen.Write("brimlet --watch: " + socket + "; watch as the user the door runs as");
    screen.WriteLn();
  }
  if (shown == 0) {
    if (!unreachable.empty()) return;
    screen.Write("No door is running from " + h + ".");
    screen.WriteLn();
    return;
  }
  screen.Write("brimlet --watch=NODE watches a call; F1 there shows the sysop's keys.");
  screen.WriteLn();
}

void RunWatchView(const std::optional<std::string>& home, const std::string& node) {
  int n = 0;
  for (char c : node) {
    if (c < '0' || c > '9' || n > 100000000)
      throw plat::ProgramExit{2, "--watch=" + node + ": a node is a number"};
    n = n * 10 + (c - '0');
  }
  if (node.empty()) throw plat::ProgramExit{2, "--watch=: a node is a number"};
  const std::string h = HomeOf(home);
  std::unique_ptr<plat::WatchClient> client;
  std::string denied, refusal;
  for (const std::string& dir : WatchDirsOf(h)) {
    const std::string socket = plat::WatchSocketPath(dir, n);
    std::string why;
    client = plat::WatchClient::Connect(socket, &why);
    // A socket there that cannot be reached (a door of another user's, whose socket only its
    // user may open) is said as such: the door may well be running.
    if (!client) {
      if (why != "no door answers there" && denied.empty()) denied = socket + ": " + why;
      continue;
    }
    if (client->AwaitScreen(2000) && client->Status().home == h) break;
    if (refusal.empty()) refusal = client->Refusal();
    client.reset();
  }
  if (!client) {
    if (!refusal.empty()) throw plat::ProgramExit{1, refusal};
    if (!denied.empty())
      throw plat::ProgramExit{
          1, "brimlet --watch=" + node + ": " + denied + "; watch as the user the door runs as"};
    throw plat::ProgramExit{1, "No door of node " + node + " is running from " + h + "."};
  }
  View(std::move(client)).Run();
}

}  // namespace door
