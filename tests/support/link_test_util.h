#pragma once
// Small helpers for the link tests: reading what the far end got, with a bound on the wait.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/link/link.h"

namespace plat::testing {

// What a waiting program does between its looks at the link: waits up to waitMs for input or a
// hang-up on the link's descriptors, and hands what it saw to the link, as Idle() does.
inline void Await(Link& link, int waitMs = 0) {
  pollfd p[2];
  int n = 0;
  int in = link.PollFd(), out = link.HangUpFd();
  if (in >= 0) p[n++] = {in, POLLIN, 0};
  if (out >= 0) p[n++] = {out, 0, 0};
  if (n == 0 || poll(p, n, waitMs) <= 0) return;
  link.Polled(in >= 0 ? p[0].revents : 0, out >= 0 ? p[n - 1].revents : 0);
}

// Everything that arrives on fd within waitMs of the last byte (at most `max` bytes).
inline std::string ReadFor(int fd, int waitMs = 200, std::size_t max = 1 << 20) {
  std::string got;
  char buf[4096];
  while (got.size() < max) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

// Exactly n bytes, or what came within the wait (generous: it costs time only on a failure).
inline std::string ReadN(int fd, std::size_t n, int waitMs = 10000) {
  std::string got;
  char buf[4096];
  while (got.size() < n) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) break;
    ssize_t r = read(fd, buf, std::min(sizeof buf, n - got.size()));
    if (r <= 0) break;
    got.append(buf, static_cast<std::size_t>(r));
  }
  return got;
}

inline void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The n bytes the link takes in, or what came within waitMs: a pseudo-terminal passes them on in
// the kernel's own time, which on a loaded machine is not at once.
inline std::string Received(Link& link, std::size_t n, int waitMs = 10000) {
  std::string got;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (got.size() < n && std::chrono::steady_clock::now() < until) {
    if (link.DataReady()) got += static_cast<char>(link.Receive());
    else Await(link, 1);
  }
  return got;
}

}  // namespace plat::testing
