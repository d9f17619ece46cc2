#include "platform/link_socket.h"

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

// Addresses and ports are stored in network byte order, hence inet_ntop and ntohs. Families other
// than IPv4 and IPv6 give an empty text, which LocalText() and PeerText() also return on failure.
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

// The checks run from the general to the particular so that the message names the first thing
// wrong: not open, not a socket, not a stream, not connected. A listening socket fails the last
// one, as it has no peer.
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

int ConnectTcp(const std::string& host, uint16_t port, int timeoutMs, std::string* error) {
  std::string where = host.find(':') != std::string::npos
                          ? "[" + host + "]:" + std::to_string(port)
                          : host + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (rc != 0) {
    if (error) *error = "Cannot find " + host + ": " + gai_strerror(rc);
    return -1;
  }
  int lastErr = ECONNREFUSED;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    int s = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s < 0) {
      lastErr = errno;
      continue;
    }
    if (connect(s, a->ai_addr, a->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        lastErr = errno;
        close(s);
        continue;
      }
      pollfd p{s, POLLOUT, 0};
      int r;
      do r = poll(&p, 1, timeoutMs); while (r < 0 && errno == EINTR);
      int soErr = 0;
      socklen_t len = sizeof soErr;
      if (r <= 0) soErr = ETIMEDOUT;
      else if (getsockopt(s, SOL_SOCKET, SO_ERROR, &soErr, &len) != 0) soErr = errno;
      if (soErr != 0) {
        lastErr = soErr;
        close(s);
        continue;
      }
    }
    fd = s;
  }
  freeaddrinfo(found);
  if (fd < 0 && error) *error = "Cannot connect to " + where + ": " + std::strerror(lastErr);
  return fd;
}

SocketLink::SocketLink(int fd, bool owned, bool telnet, const std::string& what)
    : StreamLink(LinkIdent(what)) {
  if (telnet) telnet_ = std::make_unique<TelnetCodec>();
  if (fd >= 0) Connect(fd, owned);
}

SocketLink::~SocketLink() { Close(); }

void SocketLink::Connect(int fd, bool owned) {
  Attach(fd, fd, true, owned);
  if (telnet_) {
    std::string offers;
    telnet_->Start(offers);
    QueueRaw(offers);
    Flush();
  }
}

void SocketLink::Decode(const uint8_t* data, std::size_t n, std::string& input) {
  if (!telnet_) {
    StreamLink::Decode(data, n, input);
    return;
  }
  std::string answers;
  telnet_->Receive(data, n, input, answers);
  if (!answers.empty()) {
    QueueRaw(answers);
    Flush();
  }
}

void SocketLink::Encode(std::string_view data, std::string& queue) {
  if (telnet_) telnet_->Send(data, queue);
  else queue.append(data);
}

}  // namespace plat
