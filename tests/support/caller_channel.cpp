/*
 * Reads a door's output from one descriptor and keeps it twice, as raw bytes and with the ANSI
 * sequences taken out, so that a wait can match either copy. A text wait searches what is already
 * held before it polls for more, and a match moves that copy's search position past itself. The
 * end of input is remembered in ended_, which stops further reading.
 */
#include "support/caller_channel.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "support/child_process.h"

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CallerChannel::CallerChannel(int readFd, int writeFd) : in_(readFd), out_(writeFd) {
  signal(SIGPIPE, SIG_IGN);  // a door that hung up is seen as a failed write
}

void CallerChannel::Attach(int readFd, int writeFd) {
  in_ = readFd;
  out_ = writeFd;
}

void CallerChannel::Send(const std::string& bytes) {
  if (out_ < 0) return;
  WriteAll(out_, bytes.data(), bytes.size());
}

std::size_t CallerChannel::ReadSome(int waitMs) {
  if (ended_ || in_ < 0) return 0;
  pollfd p{in_, POLLIN, 0};
  // A timeout or an interrupted poll returns 0 with ended_ still false, so the waiting loops go on
  // until their own deadline.
  if (poll(&p, 1, waitMs) <= 0) return 0;
  char buf[65536];
  ssize_t n = read(in_, buf, sizeof buf);
  if (n <= 0) {
    ended_ = true;  // end of file, or EIO on a terminal whose other end closed
    return 0;
  }
  all_.append(buf, static_cast<std::size_t>(n));
  stripper_.Take(std::string_view(buf, static_cast<std::size_t>(n)), plain_);
  return static_cast<std::size_t>(n);
}

// The parameter in refers to all_ or plain_ itself, which ReadSome extends, so each turn of the
// loop searches the new bytes too.
int CallerChannel::Until(const std::vector<std::string>& texts, const std::string& in,
                         std::size_t& from, int timeoutMs) {
  int64_t deadline = NowMs() + timeoutMs;
  if (!ended_ && !Connect(timeoutMs)) return -1;
  for (;;) {
    std::size_t first = std::string::npos;
    int which = -1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::size_t at = in.find(texts[i], from);
      // npos is the largest value, so a text that is not found never wins; at equal positions the
      // lower index stays.
      if (at < first) first = at, which = static_cast<int>(i);
    }
    if (which >= 0) {
      // A text of 3 characters found at 10 leaves from at 13.
      from = first + texts[static_cast<std::size_t>(which)].size();
      return which;
    }
    int64_t left = deadline - NowMs();
    if (left <= 0 || (ReadSome(static_cast<int>(left)) == 0 && ended_)) return -1;
  }
}

bool CallerChannel::WaitFor(const std::string& text, int timeoutMs) {
  return Until({text}, plain_, plainFrom_, timeoutMs) == 0;
}

int CallerChannel::WaitForAny(const std::vector<std::string>& texts, int timeoutMs) {
  return Until(texts, plain_, plainFrom_, timeoutMs);
}

bool CallerChannel::WaitForBytes(const std::string& bytes, int timeoutMs) {
  return Until({bytes}, all_, from_, timeoutMs) == 0;
}

// The search positions stay where they were, so a later WaitFor can still find text that came
// before the end.
bool CallerChannel::WaitForEnd(int timeoutMs) {
  int64_t deadline = NowMs() + timeoutMs;
  if (!ended_ && !Connect(timeoutMs)) return false;
  while (!ended_) {
    int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    ReadSome(static_cast<int>(left));
  }
  return true;
}
