#include "platform/watch_point.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/fatal_signals.h"
#include "platform/would_block.h"

namespace plat {
namespace {

constexpr std::size_t kMaxKeys = 256;  // keys typed ahead of the door, as a BIOS buffer holds

bool FitsSunPath(const std::string& path) { return path.size() < sizeof(sockaddr_un{}.sun_path); }

sockaddr_un AddressOf(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return addr;
}

// A door is listening on the socket at path.
bool Answers(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr = AddressOf(path);
  bool live = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return live;
}

// Nobody listens on the socket at path: the connection is refused outright. (A live door whose
// queue of connections is full says "try again", and is kept.)
bool Refused(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_un addr = AddressOf(path);
  bool refused =
      connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno == ECONNREFUSED;
  close(fd);
  return refused;
}

// Removes the sockets in dir that doors of this user left when they were killed: a door named
// after its process id has no later door of its name to replace its socket. Another user's
// socket, a file that is no socket and a socket a door answers on stay.
void RemoveDeadSockets(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const uid_t me = geteuid();
  while (dirent* e = readdir(d)) {
    if (!IsWatchSocketName(e->d_name)) continue;
    const std::string path = (dir.ends_with('/') ? dir : dir + "/") + e->d_name;
    struct stat st {};
    if (!FitsSunPath(path) || lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
        st.st_uid != me || !Refused(path))
      continue;
    // Only the very socket looked at goes, not one a starting door put in its place meanwhile.
    struct stat again {};
    if (lstat(path.c_str(), &again) == 0 && again.st_ino == st.st_ino) unlink(path.c_str());
  }
  closedir(d);
}

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

// Removes the socket when the door is killed, if it is still the one the door made (stat and
// unlink may be called in a signal handler).
void UnlinkOnSignal(void* context) {
  const auto* mine = static_cast<const WatchPoint::SignalCopy*>(context);
  struct stat st {};
  if (stat(mine->path, &st) == 0 && st.st_ino == mine->inode) unlink(mine->path);
}

}  // namespace

bool CanOfferWatchAt(const std::string& path, std::string* why) {
  if (!FitsSunPath(path)) {
    *why = path + " is longer than a Unix socket's name may be (" +
           std::to_string(sizeof(sockaddr_un{}.sun_path) - 1) + " bytes)";
    return false;
  }
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0) {
    *why = dir + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = dir + " is no directory";
    return false;
  }
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    *why = dir + " cannot be written: " + std::strerror(errno);
    return false;
  }
  return true;
}

std::unique_ptr<WatchPoint> WatchPoint::Offer(const std::string& dir, int node,
                                              const Screen& screen, std::string* why) {
  const std::string path = WatchSocketPath(dir, node);
  const std::string fresh = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + ".brimlet-node" +
                            std::to_string(node) + "." + std::to_string(getpid()) + ".new";
  if (!FitsSunPath(path) || !FitsSunPath(fresh)) {
    *why = "the socket's path is too long: " + path;
    return nullptr;
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      *why = path + " is there and is no socket";
      return nullptr;
    }
    if (Answers(path)) {
      *why = path + " is another door's";
      return nullptr;
    }
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *why = std::strerror(errno);
    return nullptr;
  }
  unlink(fresh.c_str());
  sockaddr_un addr = AddressOf(fresh);
  // The socket is made with no rights for others from its first moment, never widened later.
  const mode_t oldMask = umask(0177);
  int bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  umask(oldMask);
  if (bound != 0 || listen(fd, 8) != 0) {
    *why = (dir.empty() ? std::string(".") : dir) + ": " + std::strerror(errno);
    close(fd);
    unlink(fresh.c_str());
    return nullptr;
  }
  // A socket left by a door that was killed goes; the new one takes its name only where none
  // is, so two doors starting at once cannot take each other's.
  if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && !Answers(path)) unlink(path.c_str());
  int linked = link(fresh.c_str(), path.c_str());
  int linkErr = errno;
  if (linked != 0 && linkErr != EEXIST && lstat(path.c_str(), &st) != 0)
    linked = rename(fresh.c_str(), path.c_str());  // a file system without hard links
  unlink(fresh.c_str());
  if (linked != 0 || stat(path.c_str(), &st) != 0) {
    *why = linkErr == EEXIST ? path + " is another door's" : path + ": " + std::strerror(linkErr);
    close(fd);
    return nullptr;
  }
  RemoveDeadSockets(dir.empty() ? "." : dir);
  return std::unique_ptr<WatchPoint>(new WatchPoint(fd, path, node, st.st_ino, screen));
}

WatchPoint::WatchPoint(int listenFd, std::string path, int node, uint64_t inode,
                       const Screen& screen)
    : listenFd_(listenFd), path_(std::move(path)), node_(node), inode_(inode), screen_(screen) {
  if (path_.size() < sizeof signalCopy_.path) {
    std::memcpy(signalCopy_.path, path_.c_str(), path_.size() + 1);
    signalCopy_.inode = inode_;
    fatalSlot_ = AddFatalRestore(UnlinkOnSignal, &signalCopy_);
  }
  lastInputMs_ = NowMs();
}

WatchPoint::~WatchPoint() {
  if (fatalSlot_ >= 0) RemoveFatalRestore(fatalSlot_);
  for (auto& w : watchers_)
    if (w->fd >= 0) close(w->fd);
  close(listenFd_);
  // Another door may have replaced a socket it took for a dead one: that one is left alone.
  struct stat st {};
  if (stat(path_.c_str(), &st) == 0 && st.st_ino == inode_) unlink(path_.c_str());
}

std::size_t WatchPoint::AddPollFds(pollfd* fds) const {
  std::size_t n = 0;
  fds[n++] = {listenFd_, POLLIN, 0};
  // Room to write is asked for only while something waits to go, so a watcher never wakes an
  // idle door.
  for (const auto& w : watchers_)
    fds[n++] = {w->fd, static_cast<short>(POLLIN | (w->queue.empty() ? 0 : POLLOUT)), 0};
  return n;
}

void WatchPoint::Polled(const pollfd* fds, std::size_t n) {
  if (n == 0) return;
  // The watchers as they were when the descriptors were handed out: one accepted now is served
  // from the next wait on.
  const std::size_t known = std::min(n - 1, watchers_.size());
  for (std::size_t i = 0; i < known; ++i) {
    Watcher& w = *watchers_[i];
    if (w.fd != fds[i + 1].fd) continue;
    const short ev = fds[i + 1].revents;
    if (ev & (POLLIN | POLLHUP | POLLERR)) Read(w);
    if (w.fd >= 0 && (ev & POLLOUT)) WriteOut(w);
  }
  DropBroken();
  if (fds[0].revents & POLLIN) Accept();
}

void WatchPoint::Accept() {
  for (int tries = 0; tries < 4; ++tries) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    ucred peer{};
    socklen_t len = sizeof peer;
    std::string refusal;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0)
      refusal = "Refused: the watcher's user cannot be told.";
    else if (peer.uid != geteuid() && peer.uid != 0)
      refusal = "Refused: this door runs as another user.";
    else if (watchers_.size() >= kMaxWatchers)
      refusal = "Refused: the door has as many watchers as it takes.";
    if (!refusal.empty()) {
      std::string bytes = WatchFrameBytes(kWatchRefused, refusal);
      (void)!send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      close(fd);
      continue;
    }
    // Those watching already are brought up to date first: from here on all are sent the same.
    Publish();
    if (sent_.empty()) {
      sent_.assign(reinterpret_cast<const char*>(screen_.Memory()), kScreenBytes);
      cursor_ = CursorBytes();
    }
    auto w = std::make_unique<Watcher>();
    w->fd = fd;
    Watcher& added = *w;
    watchers_.push_back(std::move(w));
    Send(added, WatchFrameBytes(kWatchStatus, WatchStatusText(StatusNow())) + ScreenFrame());
    DropBroken();
  }
}

void WatchPoint::Read(Watcher& w) {
  char buf[1024];
  for (int reads = 0; reads < 4; ++reads) {
    ssize_t got = recv(w.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (got < 0 && (WouldBlock(errno) || errno == EINTR)) break;
    if (got <= 0 || !w.reader.Feed(buf, static_cast<std::size_t>(got))) {
      close(w.fd);
      w.fd = -1;
      return;
    }
    uint8_t type = 0;
    std::string payload;
    while (w.reader.Next(&type, &payload)) {
      if (type == kWatchKeys) {
        for (char c : payload)
          if (keys_.size() < kMaxKeys) keys_.push_back(static_cast<uint8_t>(c));
        NoteTyped();
      } else if (type == kWatchCommand && payload.size() == 1) {
        switch (static_cast<uint8_t>(payload[0])) {
          case kWatchHangUp: hangUp_ = true; break;
          case kWatchMoreTime: asks_.minutes += 5; break;
          case kWatchLessTime: asks_.minutes -= 5; break;
          case kWatchLockOut: asks_.lockOut = true; break;
          default: break;
        }
      }
    }
    if (w.reader.Broken()) {
      close(w.fd);
      w.fd = -1;
      return;
    }
    if (static_cast<std::size_t>(got) < sizeof buf) break;
  }
}

void WatchPoint::Send(Watcher& w, const std::string& bytes) {
  if (w.fd < 0) return;
  // A watcher that stopped reading is let go rather than waited for or queued for without end.
  if (w.queue.size() + bytes.size() > kQueueLimit) {
    close(w.fd);
    w.fd = -1;
    return;
  }
  w.queue += bytes;
  WriteOut(w);
}

void WatchPoint::WriteOut(Watcher& w) {
  while (w.fd >= 0 && !w.queue.empty()) {
    ssize_t put = send(w.fd, w.queue.data(), w.queue.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && WouldBlock(errno)) return;
    if (put <= 0) {
      close(w.fd);
      w.fd = -1;
      return;
    }
    w.queue.erase(0, static_cast<std::size_t>(put));
  }
}

// Watchers that fail are closed here and taken out of the list only by DropBroken(), at the end
// of each public call, so that no loop over them loses its place.
void WatchPoint::SendAll(const std::string& bytes) {
  for (auto& w : watchers_) Send(*w, bytes);
}

void WatchPoint::DropBroken() {
  std::erase_if(watchers_, [](const std::unique_ptr<Watcher>& w) { return w->fd < 0; });
}

std::string WatchPoint::CursorBytes() const {
  std::string c(kWatchCursorBytes, '\0');
  c[0] = static_cast<char>(screen_.CursorCol());
  c[1] = static_cast<char>(screen_.CursorRow());
  c[2] = screen_.CursorVisible() ? 1 : 0;
  c[3] = screen_.BlinkEnabled() ? 1 : 0;
  return c;
}

std::string WatchPoint::ScreenFrame() const {
  std::string image(reinterpret_cast<const char*>(screen_.Memory()), kScreenBytes);
  return WatchFrameBytes(kWatchScreen, image + CursorBytes());
}

void WatchPoint::Publish() {
  if (watchers_.empty() || sent_.size() != kScreenBytes) {
    // Nothing is compared or kept while nobody watches: a new watcher gets the whole screen.
    sent_.clear();
    return;
  }
  const char* mem = reinterpret_cast<const char*>(screen_.Memory());
  std::string out;
  constexpr std::size_t kRowBytes = kCols * 2;
  for (int row = 0; row < kRows; ++row) {
    const std::size_t at = static_cast<std::size_t>(row) * kRowBytes;
    if (std::memcmp(sent_.data() + at, mem + at, kRowBytes) == 0) continue;
    sent_.replace(at, kRowBytes, mem + at, kRowBytes);
    std::string payload(1, static_cast<char>(row + 1));
    payload.append(mem + at, kRowBytes);
    out += WatchFrameBytes(kWatchRow, payload);
  }
  std::string cursor = CursorBytes();
  if (cursor != cursor_) {
    cursor_ = cursor;
    out += WatchFrameBytes(kWatchCursor, cursor);
  }
  if (!out.empty()) SendAll(out);
  DropBroken();
}

WatchStatus WatchPoint::StatusNow() const {
  WatchStatus s = status_;
  s.idleSeconds = static_cast<int>((NowMs() - lastInputMs_) / 1000);
  return s;
}

void WatchPoint::SetStatus(const WatchStatus& status) {
  if (status == status_) return;
  status_ = status;
  if (!watchers_.empty()) SendAll(WatchFrameBytes(kWatchStatus, WatchStatusText(StatusNow())));
  DropBroken();
}

void WatchPoint::Typed() {
  NoteTyped();
  DropBroken();
}

void WatchPoint::NoteTyped() {
  const int64_t now = NowMs();
  const bool wasIdle = now - lastInputMs_ >= 2000;
  lastInputMs_ = now;
  // A watcher counts the idle time on by itself; it learns only when it starts again.
  if (wasIdle && !watchers_.empty())
    SendAll(WatchFrameBytes(kWatchStatus, WatchStatusText(StatusNow())));
}

void WatchPoint::Tell(const std::string& text) {
  if (!watchers_.empty()) SendAll(WatchFrameBytes(kWatchText, text.substr(0, kWatchTextMax)));
  DropBroken();
}

uint8_t WatchPoint::TakeKey() {
  if (keys_.empty()) return 0;
  uint8_t k = keys_.front();
  keys_.pop_front();
  return k;
}

bool WatchPoint::HangUpAsked() {
  bool asked = hangUp_;
  hangUp_ = false;
  return asked;
}

SysopAsks WatchPoint::TakeAsks() {
  SysopAsks a = asks_;
  asks_ = {};
  return a;
}

}  // namespace plat
