/*
 * Loops on write(2) until the kernel has taken every byte of a text, and the two stream helpers
 * differ only in the descriptor they pass.
 */
#include "platform/standard_streams.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

bool WriteWhole(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      // A short write is normal on a pipe: with 4 of 10 bytes taken, the next call sends 6 from
      // offset 4.
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // A stream left non-blocking by whoever started us: wait until it takes more.
      struct pollfd p {
        fd, POLLOUT, 0
      };
      // The result is not needed: after room, a signal or one second, the loop tries write again.
      poll(&p, 1, 1000);
    } else {
      return false;
    }
  }
  return true;
}

bool WriteStandardOutput(std::string_view text) { return WriteWhole(STDOUT_FILENO, text); }
bool WriteStandardError(std::string_view text) { return WriteWhole(STDERR_FILENO, text); }

}  // namespace plat
