/*
 * Binds a listening socket, sleeps in poll() until one client connects, then carries on as a link
 * over the accepted descriptor. Open() binds before the object exists, so a failure there yields
 * no link. Init() does the waiting and settles the character set only once a caller is there. A
 * wait ends connected or lost, and after either a further Init() returns at once.
 */
#include "platform/link/link_listen.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace plat {

std::unique_ptr<ListenLink> ListenLink::Open(const std::string& host, uint16_t port,
                                             std::string* error, bool askCharset) {
  auto listenOn = [](int s, const sockaddr* addr, socklen_t len) {
    int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    return bind(s, addr, len) == 0 && listen(s, 1) == 0 ? 0 : errno;
  };
  int fd = OpenStreamSocket(host, port, true, "Cannot listen on", listenOn, error);
  if (fd < 0) return nullptr;
  return std::unique_ptr<ListenLink>(new ListenLink(fd, askCharset));
}

ListenLink::ListenLink(int listenFd, bool askCharset)
    : SocketLink(-1, true, true, "telnet", askCharset), listenFd_(listenFd) {
  address_ = LocalText(listenFd);
  std::size_t colon = address_.rfind(':');
  // The last colon counts, since an IPv6 address has colons of its own: "[::1]:2323" gives 2323.
  if (colon != std::string::npos)
    boundPort_ = static_cast<uint16_t>(std::stoi(address_.substr(colon + 1)));
}

// Close() must run here: once the base destructor runs, the virtual Restore() no longer reaches
// this class, and a listening socket still open would leak.
ListenLink::~ListenLink() { Close(); }

bool ListenLink::Init() {
  if (!connected_ && !Lost()) WaitForCaller(acceptMs_);
  if (connected_) SettleCharset();
  return connected_;
}

bool ListenLink::WaitForCaller(int timeoutMs) {
  if (connected_) return true;
  if (listenFd_ < 0) return false;
  std::string text = "Waiting for a telnet caller on " + address_;
  if (cancelFd_ >= 0) text += " (a key gives up)";
  if (say_) say_(text);
  else std::fprintf(stderr, "%s ...\n", text.c_str());
  int64_t deadline = timeoutMs < 0 ? -1 : LinkNowMs() + timeoutMs;
  for (;;) {
    int wait = -1;
    if (deadline >= 0) {
      int64_t left = deadline - LinkNowMs();
      if (left <= 0) break;
      wait = static_cast<int>(left);
    }
    pollfd p[2] = {{listenFd_, POLLIN, 0}, {cancelFd_, POLLIN, 0}};
    int r = poll(p, cancelFd_ >= 0 ? 2 : 1, wait);
    if (r < 0 && errno != EINTR) break;
    // A timeout or a signal goes round again, where the time left is worked out afresh, so
    // interruptions never lengthen the wait.
    if (r <= 0) continue;
    if (cancelFd_ >= 0 && p[1].revents) break;  // the key stays for the keyboard to read
    if (!(p[0].revents & POLLIN)) continue;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // A client that gave up before it was taken: wait for the next. Out of descriptors or
      // memory: try again a little later rather than at once.
      if (errno != EAGAIN && errno != ECONNABORTED && errno != EINTR) {
        timespec pause{0, 100 * 1000 * 1000};
        nanosleep(&pause, nullptr);
      }
      continue;
    }
    close(listenFd_);  // one caller only
    // Keeps Restore() from closing the number again after another descriptor has taken it.
    listenFd_ = -1;
    connected_ = true;
    SetIdent(LinkIdent("telnet " + PeerText(fd)));
    Connect(fd, true);
    return true;
  }
  Lose();
  return false;
}

void ListenLink::Restore() {
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
}

}  // namespace plat
