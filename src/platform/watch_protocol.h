#pragma once
// The sysop's live view of a door: what the door and a watcher say to each other on the door's
// Unix-domain socket.
//
// Every message is a frame: a type byte, a payload length of two bytes (little-endian), then the
// payload. A reader never trusts the length: a frame longer than its type allows, or of a type
// that side never sends, ends the connection.
//
// The door sends, on each connection it accepts, a status and the whole screen, then updates:
//   'S' status   lines "name=value" (code page 437, at most 1024 bytes): node, caller, alias,
//                link, rate (0 for a caller at the door's keyboard), emulation (0 plain, 1 ANSI),
//                doing (title, menu, note, editor, save), left (the caller's minutes), idle
//                (seconds since the caller's last key), home (the door's home directory).
//                Sent again whenever it changes; unknown names are ignored.
//   'F' screen   4004 bytes: the 4000 bytes of text memory (character, attribute per cell, row
//                by row), then the cursor's column and row (from 1), 1 when the cursor shows,
//                1 when the high attribute bit blinks (0: bright backgrounds).
//   'R' row      161 bytes: a row number (1 to 25) and that row's 160 bytes of text memory.
//   'C' cursor   4 bytes, as the last four of 'F'.
//   'T' text     at most 80 bytes: a line for the sysop (what a command did).
//   'E' refusal  at most 80 bytes: why the door will not be watched; it closes the connection.
// The watcher sends:
//   'K' keys     1 to 64 bytes, as the PC keyboard delivers them (an extended key as 0, then
//                its scan code): they reach the door as keys typed at its own keyboard.
//   'M' command  1 byte: 'H' hang the caller up, '+' five minutes more, '-' five minutes less,
//                'L' lock the caller out of note entry.
// Nothing a watcher sends or fails to read ever reaches the caller.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum WatchFrame : uint8_t {
  kWatchStatus = 'S',
  kWatchScreen = 'F',
  kWatchRow = 'R',
  kWatchCursor = 'C',
  kWatchText = 'T',
  kWatchRefused = 'E',
  kWatchKeys = 'K',
  kWatchCommand = 'M',
};

enum WatchCommand : uint8_t {
  kWatchHangUp = 'H',
  kWatchMoreTime = '+',
  kWatchLessTime = '-',
  kWatchLockOut = 'L',
};

constexpr std::size_t kWatchScreenBytes = 4004, kWatchRowBytes = 161, kWatchCursorBytes = 4;
constexpr std::size_t kWatchStatusMax = 1024, kWatchTextMax = 80, kWatchKeysMax = 64;

// What a watcher is told of the call.
struct WatchStatus {
  int node = 0;
  std::string caller, alias, link, doing, home;
  uint32_t rate = 0;
  int emulation = 1;
  int minutesLeft = 0;
  int idleSeconds = 0;
  bool operator==(const WatchStatus&) const = default;
};

// What a watcher asked of the door that the door itself must do.
struct SysopAsks {
  int minutes = 0;       // minutes to add to (or, negative, take from) the caller's time
  bool lockOut = false;  // write the caller's name into the locked-users file
};

// The watch socket of a door's node in dir: brimlet-node<N>.sock.
std::string WatchSocketPath(const std::string& dir, int node);
// A file name WatchSocketPath makes: brimlet-node, digits, .sock.
bool IsWatchSocketName(std::string_view name);

std::string WatchFrameBytes(uint8_t type, std::string_view payload);
std::string WatchStatusText(const WatchStatus& status);
// Reads what WatchStatusText wrote; fields it does not find keep their values, and control bytes
// in a value are dropped.
WatchStatus ParseWatchStatus(std::string_view text);

// Cuts a byte stream into frames. fromDoor: the frames are the door's (a watcher reads them),
// else a watcher's (the door reads them).
class WatchFrameReader {
 public:
  explicit WatchFrameReader(bool fromDoor) : fromDoor_(fromDoor) {}
  // Takes bytes that arrived; false once the stream has broken the protocol (from then on).
  bool Feed(const char* bytes, std::size_t n);
  // The next whole frame, when one has arrived.
  bool Next(uint8_t* type, std::string* payload);
  bool Broken() const { return broken_; }

 private:
  bool fromDoor_;
  bool broken_ = false;
  std::string buffer_;
  std::size_t at_ = 0;
};

}  // namespace plat
