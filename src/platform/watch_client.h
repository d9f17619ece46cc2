#pragma once
// A watcher's side of the sysop's live view (watch_point.h): the connection to one door's watch
// socket, what the door has sent of its screen and its call, and the keys and commands going
// back. Also the list of the doors whose sockets are in a directory.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/watch_protocol.h"

struct pollfd;

namespace plat {

class WatchClient {
 public:
  // Connects to the socket at path; none when nobody answers there (the reason in *why).
  static std::unique_ptr<WatchClient> Connect(const std::string& path, std::string* why);
  ~WatchClient();
  WatchClient(const WatchClient&) = delete;
  WatchClient& operator=(const WatchClient&) = delete;

  int Fd() const { return fd_; }
  // Reads what the door sent, without waiting; false once the connection has ended (the door
  // ended, refused, or broke the protocol).
  bool Take();
  // Waits up to ms for the door's first status and screen; false when they did not come.
  bool AwaitScreen(int ms);
  bool Ended() const { return ended_; }

  bool HaveScreen() const { return haveScreen_; }
  // The 4000 bytes of the door's text memory, and its cursor and blink switch.
  const std::string& Memory() const { return memory_; }
  int CursorCol() const { return cursorCol_; }
  int CursorRow() const { return cursorRow_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool Blink() const { return blink_; }
  const WatchStatus& Status() const { return status_; }
  // True once for each status that arrived.
  bool TakeStatusChanged();
  // The door's last line for the sysop, taken once.
  std::optional<std::string> TakeText();
  const std::string& Refusal() const { return refusal_; }

  // Sends keys as typed at the door's keyboard, or a command (watch_protocol.h).
  void SendKeys(const std::string& keys);
  void SendCommand(uint8_t command);

 private:
  explicit WatchClient(int fd);
  void Act(uint8_t type, const std::string& payload);
  void Write(const std::string& bytes);

  int fd_;
  bool ended_ = false;
  WatchFrameReader reader_{true};
  bool haveScreen_ = false, haveStatus_ = false, statusChanged_ = false;
  std::string memory_;
  int cursorCol_ = 1, cursorRow_ = 1;
  bool cursorVisible_ = true, blink_ = true;
  WatchStatus status_;
  std::optional<std::string> text_;
  std::string refusal_;
};

// One door found by ListWatchPoints.
struct WatchEntry {
  std::string path;
  WatchStatus status;
};

// The doors answering on the watch sockets in dir, by node. A socket nobody answers on (left by
// a door that was killed) is left out; one that cannot be opened (another user's), or dir when
// it cannot be read, is added to *unreachable, when given, as "PATH: why".
std::vector<WatchEntry> ListWatchPoints(const std::string& dir,
                                        std::vector<std::string>* unreachable = nullptr);

// The home directory a door runs from as Linux names it, symbolic links resolved (a DOS path
// string of the home, as the door holds it).
std::string WatchHome(const std::string& dosHome);
// Where a door of this home keeps its watch socket: $XDG_RUNTIME_DIR when set, else the home
// directory itself (as WatchHome names it).
std::string WatchDirFor(const std::string& home);
// A door listens on the watch socket at path.
bool DoorAnswersAt(const std::string& path);

}  // namespace plat
