/*
 * Makes connected stream sockets and serves callers over them. Host and port go through one
 * resolver loop that leaves the work on each address to a callback, and the TCP client fills that
 * callback with a connect that has a time limit. The link class builds on FdLink: received bytes
 * pass through Decode and bytes to send through Encode, and both choose between telnet and raw by
 * whether telnet_ exists.
 */
#include "platform/link/link_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {
namespace {

// Ports are kept in network order, hence ntohs. A family other than IPv4 and IPv6, such as that of
// a Unix socketpair, gives an empty text.
std::string AddressText(const sockaddr_storage& addr) {
  char host[INET6_ADDRSTRLEN] = "";
  if (addr.ss_family == AF_INET) {
    auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
    return std::string(host) + ":" + std::to_string(ntohs(in->sin_port));
  }
  if (addr.ss_family == AF_INET6) {
    auto* in6 = reinterpret_cast<const sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
    return "[" + std::string(host) + "]:" + std::to_string(ntohs(in6->sin6_port));
  }
  return "";
}

}  // namespace

std::string PeerText(int fd) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return "";
  return AddressText(addr);
}

std::string LocalText(int fd) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return "";
  return AddressText(addr);
}

// The checks run from general to particular (open, socket, stream, connected), so the message
// names the first one that fails. error may be null.
bool IsConnectedSocket(int fd, std::string* error) {
  std::string name = "Descriptor " + std::to_string(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    if (error) *error = name + " is not open";
    return false;
  }
  int type = 0;
  socklen_t len = sizeof type;
  if (!S_ISSOCK(st.st_mode) || getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0) {
    if (error) *error = name + " is not a socket";
    return false;
  }
  if (type != SOCK_STREAM) {
    if (error) *error = name + " is not a stream socket";
    return false;
  }
  sockaddr_storage addr{};
  len = sizeof addr;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (error) *error = name + " is a socket that is not connected";
    return false;
  }
  return true;
}

std::string HostPortText(const std::string& host, uint16_t port) {
  // Neither a host name nor an IPv4 address holds a colon, so one marks an IPv6 address: "::1" and
  // 2323 give "[::1]:2323".
  bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

int OpenStreamSocket(const std::string& host, uint16_t port, bool passive, const std::string& doing,
                     const std::function<int(int fd, const sockaddr* addr, socklen_t len)>& setUp,
                     std::string* error) {
  std::string where = doing + " " + HostPortText(host, port) + ": ";
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV | (passive ? AI_PASSIVE : 0);
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (rc != 0) {
    if (error) *error = where + gai_strerror(rc);
    return -1;
  }
  // Reported if the loop ends without any attempt having set a reason; otherwise the last address
  // tried supplies it.
  int lastErr = EADDRNOTAVAIL;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    // Non-blocking from the start, so that connect() returns at once and poll() can limit the
    // wait.
    int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    int err = s < 0 ? errno : setUp(s, a->ai_addr, a->ai_addrlen);
    if (err == 0) {
      fd = s;
    } else {
      lastErr = err;
      if (s >= 0) close(s);
    }
  }
  freeaddrinfo(found);
  if (fd < 0 && error) *error = where + std::strerror(lastErr);
  return fd;
}

// The time limit counts for each address: with 10000 and two silent addresses the call can take 20
// seconds.
int ConnectTcp(const std::string& host, uint16_t port, int timeoutMs, std::string* error) {
  auto connectOne = [timeoutMs](int s, const sockaddr* addr, socklen_t len) {
    if (connect(s, addr, len) == 0) return 0;
    if (errno != EINPROGRESS) return errno;
    pollfd p{s, POLLOUT, 0};
    int r;
    do r = poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    if (r <= 0) return ETIMEDOUT;
    // POLLOUT tells only that the attempt has ended. SO_ERROR tells how: 0 for connected, else the
    // errno, such as ECONNREFUSED.
    int soErr = 0;
    socklen_t soLen = sizeof soErr;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &soErr, &soLen) != 0) return errno;
    return soErr;
  };
  return OpenStreamSocket(host, port, false, "Cannot connect to", connectOne, error);
}

SocketLink::SocketLink(int fd, bool owned, bool telnet, const std::string& what, bool askCharset,
                       bool offers)
    : FdLink(LinkIdent(what)), offers_(offers) {
  // The codec must exist before Connect(), which asks it for the opening bytes.
  if (telnet) telnet_ = std::make_unique<TelnetCodec>(askCharset);
  if (fd >= 0) Connect(fd, owned);
}

// Closing here lets Close() run while telnet_ and this class's overrides still exist; in the base
// destructor both would be gone.
SocketLink::~SocketLink() { Close(); }

void SocketLink::Connect(int fd, bool owned) {
  Attach(fd, fd, true, owned);
  if (!telnet_) return;
  std::string offers;
  if (offers_) telnet_->Start(offers);
  else telnet_->Ask(offers);
  if (offers.empty()) return;
  QueueRaw(offers);
  Flush();
}

// One block can yield both input for the door and answers for the client. They are collected
// apart, so negotiation never shows up as typed text.
void SocketLink::Decode(const uint8_t* data, std::size_t n, std::string& input) {
  if (!telnet_) {
    FdLink::Decode(data, n, input);
    return;
  }
  std::string answers;
  telnet_->Receive(data, n, input, answers);
  if (!answers.empty()) QueueAnswer(answers);
}

void SocketLink::Encode(std::string_view data, std::string& queue) {
  if (telnet_) telnet_->Send(data, queue);
  else queue.append(data);
}

}  // namespace plat
