#include "platform/terminal/resize_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace plat {
namespace {

int pipeFds[2] = {-1, -1};

void OnResize(int) {
  int saved = errno;
  char b = 1;
  [[maybe_unused]] ssize_t n = write(pipeFds[1], &b, 1);  // a full pipe already holds a notice
  errno = saved;
}

}  // namespace

int WatchResizes() {
  if (pipeFds[0] >= 0) return pipeFds[0];
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    pipeFds[0] = pipeFds[1] = -1;
    return -1;
  }
  struct sigaction sa {};
  sa.sa_handler = OnResize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  return pipeFds[0];
}

bool TakeResize() {
  if (pipeFds[0] < 0) return false;
  bool any = false;
  char buf[64];
  while (read(pipeFds[0], buf, sizeof buf) > 0) any = true;
  return any;
}

}  // namespace plat
