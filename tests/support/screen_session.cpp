#include "support/screen_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

ScreenSession::ScreenSession(Line line, int rows, int cols)
    : line_(line), rows_(rows), cols_(cols), screen_(rows, cols, line == kPty, line == kPty) {
  // What the emulator answers (cursor reports and the like) goes back to the program; on pipes
  // it would be taken for the caller's keys.
  if (line_ == kPty) screen_.AnswerTo(&inFd_);
}

ScreenSession::ScreenSession(Line line, const std::string& program, const std::string& dir,
                             const std::vector<std::string>& args,
                             const std::vector<std::string>& env)
    : ScreenSession(line) {
  Start(program, dir, args, env);
}

ScreenSession::~ScreenSession() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (line_ == kPty) {
    if (inFd_ >= 0) close(inFd_);  // the master, read and written alike
    return;
  }
  for (int fd : {inFd_, outFd_, errFd_})
    if (fd >= 0) close(fd);
}

void ScreenSession::Start(const std::string& program, const std::string& dir,
                          const std::vector<std::string>& args,
                          const std::vector<std::string>& env) {
  ProgramLaunch launch(program, dir, args, env);
  if (line_ == kPty) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    if (pid == 0) {
      setenv("TERM", "xterm-256color", 1);
      launch.Exec();
    }
    child_ = pid;
    inFd_ = outFd_ = master;
    return;
  }
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe2 failed");
  child_ = fork();
  if (child_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    launch.Exec();
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  inFd_ = in[1];
  outFd_ = out[0];
  errFd_ = err[0];
  signal(SIGPIPE, SIG_IGN);  // a program that has ended is seen as a failed write
}

void ScreenSession::Send(const std::string& bytes) {
  if (inFd_ >= 0) WriteAll(inFd_, bytes.data(), bytes.size());
}

void ScreenSession::HangUp() {
  if (line_ != kPipes || inFd_ < 0) return;
  close(inFd_);
  inFd_ = -1;
}

bool ScreenSession::Pump(int waitMs) {
  if (Drained()) return false;
  pollfd p[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (poll(p, 2, waitMs) <= 0) return true;
  char buf[4096];
  if (outFd_ >= 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    ssize_t n = read(outFd_, buf, sizeof buf);
    if (n > 0) {
      out_.append(buf, static_cast<std::size_t>(n));
      screen_.Feed(buf, static_cast<std::size_t>(n));
    } else {
      // End of file, or EIO on a pseudo-terminal: everything the program wrote has been read.
      // The master stays open for writes and for its line discipline.
      if (line_ == kPipes) close(outFd_);
      outFd_ = -1;
    }
  }
  if (errFd_ >= 0 && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
    ssize_t n = read(errFd_, buf, sizeof buf);
    if (n > 0) {
      err_.append(buf, static_cast<std::size_t>(n));
    } else {
      close(errFd_);
      errFd_ = -1;
    }
  }
  return !Drained();
}

bool ScreenSession::Until(const std::function<bool()>& condition, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (Clock::now() > end) return false;
    if (!Pump(20)) return condition();  // the program has ended: nothing more will come
  }
  return true;
}

int ScreenSession::WaitExit(int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (child_ > 0) {
    int status = 0;
    pid_t r = waitpid(child_, &status, WNOHANG);
    if (r == child_) {
      child_ = -1;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (Clock::now() > end) return -1;
    if (!Pump(20)) usleep(5000);  // its side is closed; it is about to end
  }
  // The program's last words may still be on their way, however long ago it ended: they are
  // all read once its side reads as closed.
  while (Clock::now() < end && Pump(20)) {
  }
  return exitCode_;
}

void ScreenSession::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  if (line_ == kPty) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(inFd_, TIOCSWINSZ, &ws);
  }
  screen_.Resize(rows, cols);
}

uint32_t ScreenSession::Glyph(int row, int col) const {
  uint32_t cp = screen_.Cell(row, col).chars[0];
  return cp == 0 ? ' ' : cp;
}

std::string ScreenSession::Row(int row) const { return screen_.RowText(row); }

bool ScreenSession::Shows(const std::string& utf8) const {
  for (int row = 1; row <= rows_; ++row)
    if (Row(row).find(utf8) != std::string::npos) return true;
  return false;
}

std::string ScreenSession::Screen() const {
  std::string rows;
  for (int row = 1; row <= rows_; ++row) {
    std::string s = Row(row);
    rows += s.substr(0, s.find_last_not_of(' ') + 1) + "\n";
  }
  return rows;
}

std::array<uint8_t, 3> ScreenSession::Background(int row, int col) const {
  VTermColor c = screen_.Cell(row, col).bg;
  vterm_screen_convert_color_to_rgb(screen_.Screen(), &c);
  return {c.rgb.red, c.rgb.green, c.rgb.blue};
}

std::string ScreenSession::FirstUnreadableCell() const {
  for (int row = 1; row <= rows_; ++row)
    for (int col = 1; col <= cols_; ++col) {
      uint32_t glyph = Glyph(row, col);
      if (glyph == ' ' || glyph == 0x2588u) continue;  // nothing but the background shows
      Shown shown = ShownColours(row, col);
      if (shown.fg == shown.bg)
        return std::to_string(row) + "," + std::to_string(col) + ": " + Row(row);
    }
  return "";
}

bool ScreenSession::CanonicalEcho() const {
  termios t{};
  if (line_ != kPty || tcgetattr(inFd_, &t) != 0) return false;
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}
