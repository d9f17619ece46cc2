#pragma once
// The door's side of the sysop's live view: a Unix-domain socket of the door's own on which
// watchers (brimlet --watch=NODE) connect, see the local screen and the call's status, and type
// as the sysop at the door's keyboard (watch_protocol.h says what goes on it).
//
// The socket is brimlet-node<N>.sock in the directory given, made mode 0600 under a name of its
// own and renamed into place, so that it is never there with wider rights; a socket left by a
// door that was killed is replaced, one a live door answers on is left to it (the door then
// takes its process id for a node number). It is removed when the door ends, when it is still
// the door's own. A door killed by a signal it cannot catch leaves its socket behind, and one
// named after a process id is never replaced: so a door making its socket removes every socket
// of these names in the folder that is its own user's and that nobody answers on. Only the door's
// own user (and root) may watch: others are told so and shut out.
//
// The door never waits for a watcher: what it sends goes out as far as the socket takes it at
// once, and a watcher whose queue grows past a bound (it stopped reading) is dropped. With no
// watcher attached nothing is done beyond watching the listening socket.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal/screen.h"
#include "platform/watch_protocol.h"

struct pollfd;

namespace plat {

// Whether a door could make its socket at path, making nothing: the name fits a Unix socket's
// address and its folder is there and may be written. *why says what stops it.
bool CanOfferWatchAt(const std::string& path, std::string* why);

class WatchPoint {
 public:
  // The socket for node in dir; none when it cannot be made (the reason in *why).
  static std::unique_ptr<WatchPoint> Offer(const std::string& dir, int node, const Screen& screen,
                                           std::string* why);
  ~WatchPoint();
  WatchPoint(const WatchPoint&) = delete;
  WatchPoint& operator=(const WatchPoint&) = delete;

  const std::string& Path() const { return path_; }
  int Node() const { return node_; }
  std::size_t Watchers() const { return watchers_.size(); }

  // The descriptors a wait watches (at most kMaxPollFds, put at fds; their number returned), and
  // what the wait saw on them.
  std::size_t AddPollFds(pollfd* fds) const;
  void Polled(const pollfd* fds, std::size_t n);
  static constexpr std::size_t kMaxWatchers = 8, kMaxPollFds = kMaxWatchers + 1;

  // Sends what changed on the screen since it was last sent.
  void Publish();
  void SetStatus(const WatchStatus& status);
  const WatchStatus& Status() const { return status_; }
  // The caller typed (a watcher's keys count too): the idle time starts again.
  void Typed();
  // Tells every watcher a line (what a command did).
  void Tell(const std::string& text);

  // Keys a watcher typed, as the PC keyboard gives them.
  bool HasKey() const { return !keys_.empty(); }
  uint8_t TakeKey();
  bool HangUpAsked();
  SysopAsks TakeAsks();

  // What the fatal-signal handler needs to remove the socket, prepared beforehand.
  struct SignalCopy {
    char path[256] = {};
    uint64_t inode = 0;
  };

  // The bound on what is queued for one watcher.
  static constexpr std::size_t kQueueLimit = 64 * 1024;

 private:
  struct Watcher {
    int fd = -1;
    std::string queue;
    WatchFrameReader reader{false};
  };
  WatchPoint(int listenFd, std::string path, int node, uint64_t inode, const Screen& screen);
  void Accept();
  void Read(Watcher& w);
  void Send(Watcher& w, const std::string& bytes);
  void WriteOut(Watcher& w);
  void SendAll(const std::string& bytes);
  void NoteTyped();
  void Drop(std::size_t i);
  void DropBroken();
  std::string ScreenFrame() const;
  std::string CursorBytes() const;
  WatchStatus StatusNow() const;

  int listenFd_;
  std::string path_;
  int node_;
  uint64_t inode_;
  int fatalSlot_ = -1;
  SignalCopy signalCopy_;
  std::vector<std::unique_ptr<Watcher>> watchers_;
  std::deque<uint8_t> keys_;
  bool hangUp_ = false;
  SysopAsks asks_;
  WatchStatus status_;
  int64_t lastInputMs_ = -1;
  const Screen& screen_;
  std::string sent_;  // the screen memory the watchers were last sent; empty while none watches
  std::string cursor_;
};

}  // namespace plat
