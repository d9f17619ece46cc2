/*
 * Plays the caller's side of a TCP link: the constructor listens on loopback, Connect accepts one
 * connection, and Attach hands it to the base channel for reading and writing. HangUp closes it
 * and marks the channel ended.
 */
#include "support/tcp_caller.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TcpCaller::TcpCaller() : CallerChannel(-1, -1) {
  listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // Port 0 in the zeroed addr lets the kernel choose a free one, which getsockname then reports.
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

bool TcpCaller::Connect(int timeoutMs) {
  // Repeated calls keep the connection already taken.
  if (conn_ >= 0) return true;
  pollfd p{listen_, POLLIN, 0};
  if (listen_ < 0 || poll(&p, 1, timeoutMs) <= 0) return false;
  conn_ = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
  if (conn_ < 0) return false;
  Attach(conn_, conn_);
  return true;
}

void TcpCaller::HangUp() {
  if (conn_ >= 0) close(conn_);
  conn_ = -1;
  Attach(-1, -1);
  MarkEnded();
}
