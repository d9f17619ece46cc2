#include "platform/link/link_stdio.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/fatal_signals.h"
#include "platform/same_file.h"

namespace plat {
namespace {

volatile std::sig_atomic_t hungUp = 0;

// The modes to put back should the program die of a signal: at most standard input and output.
struct SignalCopy {
  volatile std::sig_atomic_t fd = -1;
  termios modes{};
};
SignalCopy signalCopies[2];

void OnHangUpSignal(int) { hungUp = 1; }

void WatchHangUpSignal() {
  hungUp = 0;
  struct sigaction watch {};
  watch.sa_handler = OnHangUpSignal;
  sigemptyset(&watch.sa_mask);
  sigaction(SIGHUP, &watch, nullptr);  // no SA_RESTART: a wait in poll() wakes at once
}

// Changes a terminal's modes even when the door runs in a background process group of it,
// where the change would otherwise stop the program with SIGTTOU.
void SetModes(int fd, const termios& modes) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  tcsetattr(fd, TCSANOW, &modes);  // TCSANOW: what the caller typed ahead is kept
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool IsSocket(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

void RestoreStdioModesFromSignal() {
  for (SignalCopy& copy : signalCopies)
    if (copy.fd >= 0) tcsetattr(copy.fd, TCSANOW, &copy.modes);
}

StdioLink::StdioLink(int inFd, int outFd, int errFd)
    : FdLink(LinkIdent("stdio")), givenIn_(inFd), givenOut_(outFd), givenErr_(errFd) {
  MakeRaw(inFd);
  MakeRaw(outFd);
  // A program killed by a signal gives the terminal back too. SIGHUP, though, is the caller
  // hanging up: it is watched after the fatal handlers are in place, so that it stays a lost
  // carrier and the program ends in its own orderly way.
  fatalSlot_ = AddFatalRestore([](void*) { RestoreStdioModesFromSignal(); }, nullptr);
  WatchHangUpSignal();
  if (IsSocket(inFd) && IsSocket(outFd)) {
    Attach(inFd, outFd, true, false);
  } else {
    int in = Prepare(inFd, O_RDONLY);
    int out = Prepare(outFd, O_WRONLY);
    Attach(in, out, false, false);
  }
}

StdioLink::~StdioLink() { Close(); }

// A pipe or terminal is opened again through /proc, which gives a file of its own whose
// non-blocking flag nobody else sees. A regular file never blocks and keeps its offset.
int StdioLink::Prepare(int fd, int accessMode) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) return fd;
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    int own = open(path.c_str(), accessMode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) {
      reopened_.push_back(own);
      return own;
    }
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && !(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
    Saved s{fd};
    s.flags = flags;
    saved_.push_back(s);
  }
  return fd;
}

void StdioLink::MakeRaw(int fd) {
  if (!isatty(fd)) return;
  for (const Saved& s : saved_)
    if (s.modes && SameFile(s.fd, fd)) return;
  Saved s{fd};
  if (tcgetattr(fd, &s.modesSaved) != 0) return;
  s.modes = true;
  termios raw = s.modesSaved;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  for (SignalCopy& copy : signalCopies) {
    if (copy.fd >= 0) continue;
    copy.modes = s.modesSaved;
    copy.fd = fd;
    break;
  }
  SetModes(fd, raw);
  saved_.push_back(s);
}

bool StdioLink::Carrier() {
  if (hungUp && !Lost()) Lose();
  return FdLink::Carrier();
}

void StdioLink::Restore() {
  if (restored_) return;
  restored_ = true;
  RemoveFatalRestore(fatalSlot_);
  for (const Saved& s : saved_) {
    for (SignalCopy& copy : signalCopies)
      if (copy.fd == s.fd) copy.fd = -1;
    if (s.modes) SetModes(s.fd, s.modesSaved);
    if (s.flags >= 0) fcntl(s.fd, F_SETFL, s.flags);
  }
  for (int fd : reopened_) close(fd);
  reopened_.clear();
  inFd_ = outFd_ = -1;
}

void StdioLink::HangUp() {
  bool errToo = givenErr_ >= 0 && givenErr_ != givenOut_ && SameFile(givenErr_, givenOut_);
  FdLink::HangUp();  // a socket as standard input is the board's and stays open for it
  Restore();
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) {
    close(givenIn_);
    close(givenOut_);
    if (errToo) close(givenErr_);
    return;
  }
  dup2(null, givenIn_);
  dup2(null, givenOut_);
  if (errToo) dup2(null, givenErr_);
  close(null);
}

}  // namespace plat
