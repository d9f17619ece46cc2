/*
 * Connects to a door over a local socket and keeps a copy of its screen, cursor and status,
 * sending keys and commands the other way. Take() reads what has arrived without waiting and hands
 * each complete frame to Act(), which updates the copy; AwaitScreen() repeats that until a first
 * screen and status are in. Once ended_ is set, by a hang-up, a broken stream, a failed send or a
 * refusal, the socket is no longer read or written. ListWatchPoints() uses such a connection to
 * ask each door in a directory for its status.
 */
#include "platform/watch_client.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/platform.h"
#include "platform/would_block.h"

namespace plat {
namespace {

int64_t NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

std::unique_ptr<WatchClient> WatchClient::Connect(const std::string& path, std::string* why) {
  sockaddr_un addr{};
  // The closing zero byte must fit too: of Linux's 108 bytes, 107 are left for the path.
  if (path.size() >= sizeof addr.sun_path) {
    *why = "the socket's path is too long";
    return nullptr;
  }
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    *why = errno == ENOENT || errno == ECONNREFUSED ? "no door answers there"
                                                    : std::string(std::strerror(errno));
    if (fd >= 0) close(fd);
    return nullptr;
  }
  // What a door of another user shows and asks for is not to be trusted as one's own: a socket
  // in a directory others may write to could be anybody's.
  ucred peer{};
  socklen_t len = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 ||
      (peer.uid != geteuid() && peer.uid != 0)) {
    *why = "the socket is another user's";
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<WatchClient>(new WatchClient(fd));
}

WatchClient::WatchClient(int fd) : fd_(fd) {}

WatchClient::~WatchClient() { close(fd_); }

bool WatchClient::Take() {
  if (ended_) return false;
  char buf[8192];
  for (;;) {
    ssize_t got = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && WouldBlock(errno)) break;
    if (got <= 0 || !reader_.Feed(buf, static_cast<std::size_t>(got))) {
      ended_ = true;
      break;
    }
    uint8_t type = 0;
    std::string payload;
    while (reader_.Next(&type, &payload)) Act(type, payload);
    if (reader_.Broken()) ended_ = true;
    // A read that leaves room in the buffer has most likely emptied the socket, so another recv is
    // spared; a full 8192 bytes means more may be waiting.
    if (ended_ || static_cast<std::size_t>(got) < sizeof buf) break;
  }
  return !ended_;
}

bool WatchClient::AwaitScreen(int ms) {
  const int64_t until = NowMs() + ms;
  while (!(haveScreen_ && haveStatus_)) {
    if (!Take()) return false;
    if (haveScreen_ && haveStatus_) break;
    // The time left is worked out afresh from a fixed deadline, so neither an incomplete frame nor
    // an interrupted poll restarts the full wait.
    int64_t left = until - NowMs();
    if (left <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
  return true;
}

void WatchClient::Act(uint8_t type, const std::string& payload) {
  switch (type) {
    case kWatchStatus:
      status_ = ParseWatchStatus(payload);
      haveStatus_ = statusChanged_ = true;
      break;
    case kWatchScreen:
      if (payload.size() != kWatchScreenBytes) break;
      memory_ = payload.substr(0, 4000);
      haveScreen_ = true;
      [[fallthrough]];
    case kWatchCursor: {
      if (payload.size() < kWatchCursorBytes) break;
      // The cursor bytes close both kinds of payload, so counting back from the end serves a
      // cursor frame and, through the fall-through, a full screen.
      const std::size_t at = payload.size() - kWatchCursorBytes;
      cursorCol_ = std::clamp<int>(static_cast<uint8_t>(payload[at]), 1, 80);
      cursorRow_ = std::clamp<int>(static_cast<uint8_t>(payload[at + 1]), 1, 25);
      cursorVisible_ = payload[at + 2] != 0;
      blink_ = payload[at + 3] != 0;
      break;
    }
    case kWatchRow: {
      const int row = payload.empty() ? 0 : static_cast<uint8_t>(payload[0]);
      if (payload.size() != kWatchRowBytes || row < 1 || row > 25 || !haveScreen_) break;
      // Byte 0 is the row number and 160 bytes of cells follow it. Row 25 starts at 24 * 160 =
      // 3840 and ends at 4000, where the copied cells end. A row that comes before the first full
      // screen is dropped, having nothing to replace.
      memory_.replace(static_cast<std::size_t>(row - 1) * 160, 160, payload, 1, 160);
      break;
    }
    case kWatchText: text_ = payload; break;
    case kWatchRefused:
      refusal_ = payload;
      ended_ = true;
      break;
    default: break;
  }
}

bool WatchClient::TakeStatusChanged() {
  bool changed = statusChanged_;
  statusChanged_ = false;
  return changed;
}

std::optional<std::string> WatchClient::TakeText() {
  std::optional<std::string> t = std::move(text_);
  // A moved-from optional still holds a string, so without this the next call would report text
  // again.
  text_.reset();
  return t;
}

void WatchClient::Write(const std::string& bytes) {
  std::size_t at = 0;
  while (!ended_ && at < bytes.size()) {
    // MSG_NOSIGNAL makes a vanished door an error here instead of a SIGPIPE, which by default
    // would end the program.
    ssize_t put = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      ended_ = true;
      return;
    }
    at += static_cast<std::size_t>(put);
  }
}

void WatchClient::SendKeys(const std::string& keys) {
  for (std::size_t at = 0; at < keys.size(); at += kWatchKeysMax)
    Write(WatchFrameBytes(kWatchKeys, keys.substr(at, kWatchKeysMax)));
}

void WatchClient::SendCommand(uint8_t command) {
  Write(WatchFrameBytes(kWatchCommand, std::string(1, static_cast<char>(command))));
}

std::vector<WatchEntry> ListWatchPoints(const std::string& dir,
                                        std::vector<std::string>* unreachable) {
  std::vector<WatchEntry> found;
  DIR* d = opendir(dir.c_str());
  if (!d) {
    if (unreachable && errno != ENOENT) unreachable->push_back(dir + ": " + std::strerror(errno));
    return found;
  }
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (!IsWatchSocketName(name)) continue;
    const std::string path = (dir.ends_with('/') ? dir : dir + "/") + name;
    std::string why;
    std::unique_ptr<WatchClient> c = WatchClient::Connect(path, &why);
    // Compares with the wording set in Connect(), so the two must change together; a socket nobody
    // answers on is passed over silently.
    if (!c && unreachable && why != "no door answers there")
      unreachable->push_back(path + ": " + why);
    if (!c || !c->AwaitScreen(1000)) continue;
    found.push_back({path, c->Status()});
  }
  closedir(d);
  std::sort(found.begin(), found.end(),
            [](const WatchEntry& a, const WatchEntry& b) { return a.status.node < b.status.node; });
  return found;
}

std::string WatchHome(const std::string& dosHome) {
  std::string home = Pc().dos().Resolve(dosHome.empty() ? std::string(".") : dosHome);
  char real[PATH_MAX];
  // Resolving links gives one directory a single spelling; if realpath fails, the unresolved path
  // stands.
  if (realpath(home.c_str(), real)) home = real;
  return home;
}

std::string WatchDirFor(const std::string& home) {
  std::optional<std::string> runtime = Pc().dos().GetEnv("XDG_RUNTIME_DIR");
  if (runtime && !runtime->empty()) return *runtime;
  return home;
}

bool DoorAnswersAt(const std::string& path) {
  std::string why;
  return WatchClient::Connect(path, &why) != nullptr;
}

}  // namespace plat
