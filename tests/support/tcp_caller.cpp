#include "support/tcp_caller.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

TcpCaller::TcpCaller() {
  listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listen_, 1) != 0 ||
      getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return;
  port_ = ntohs(addr.sin_port);
}

TcpCaller::~TcpCaller() {
  if (conn_ >= 0) close(conn_);
  if (listen_ >= 0) close(listen_);
}

bool TcpCaller::Accept(int seconds) {
  if (conn_ >= 0) return true;
  pollfd p{listen_, POLLIN, 0};
  if (listen_ < 0 || poll(&p, 1, seconds * 1000) <= 0) return false;
  conn_ = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
  return conn_ >= 0;
}

bool TcpCaller::WaitFor(const std::string& text, int seconds) {
  return WaitForAny({text}, seconds) == 0;
}

int TcpCaller::WaitForAny(const std::vector<std::string>& texts, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  if (!closed_ && !Accept(seconds)) return -1;
  for (;;) {
    std::size_t first = std::string::npos;
    int which = -1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::size_t at = text_.find(texts[i], searchFrom_);
      if (at < first) first = at, which = static_cast<int>(i);
    }
    if (which >= 0) {
      searchFrom_ = first + texts[static_cast<std::size_t>(which)].size();
      return which;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (closed_ || left.count() <= 0) return -1;
    pollfd p{conn_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = read(conn_, buf, sizeof buf);
    if (n <= 0) closed_ = true;
    else Take(buf, static_cast<std::size_t>(n));
  }
}

void TcpCaller::Type(const std::string& bytes) {
  if (conn_ < 0 || closed_) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = send(conn_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

bool TcpCaller::WaitForHangUp(int seconds) {
  WaitFor(std::string(1, '\0') + "never sent", seconds);
  return closed_;
}

void TcpCaller::HangUp() {
  if (conn_ >= 0) close(conn_);
  conn_ = -1;
  closed_ = true;
}

void TcpCaller::Take(const char* data, std::size_t n) {
  received_.append(data, n);
  stripper_.Take(std::string_view(data, n), text_);
}
