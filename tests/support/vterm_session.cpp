/*
 * Runs a program under forkpty and keeps an emulator's screen in step with it. Output moves only
 * when Pump is called, which WaitFor and WaitExit do in short slices; the row and cell readers see
 * the screen as of the last Pump. Start must come before Send or any wait.
 */
#include "support/vterm_session.h"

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
#include <utility>

#include "support/child_process.h"

VtermSession::VtermSession(int rows, int cols)
    : screen_(rows, cols, true), rows_(rows), cols_(cols) {
  // What the emulator answers (cursor reports and the like) goes back to the program.
  screen_.AnswerTo(&master_);
}

VtermSession::~VtermSession() {
  // child_ is positive only while the program has not been reaped; waitpid after the kill leaves
  // no zombie behind.
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void VtermSession::Start(const std::string& program, const std::string& dir,
                         const std::vector<std::string>& env,
                         const std::vector<std::string>& args) {
  ProgramLaunch launch(program, dir, args, env);
  // The size is set as the terminal is created, so the program finds it right from its first
  // query.
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  pid_t pid = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    launch.Exec();
  }
  child_ = pid;
}

void VtermSession::Send(const std::string& bytes) { WriteAll(master_, bytes.data(), bytes.size()); }

bool VtermSession::Pump(int waitMs) {
  if (master_ < 0 || programSideClosed_) return false;
  pollfd p{master_, POLLIN, 0};
  // A quiet interval returns true: nothing came, but more still may.
  if (poll(&p, 1, waitMs) <= 0) return true;
  char buf[4096];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) screen_.Feed(buf, static_cast<std::size_t>(n));
  else programSideClosed_ = true;  // EIO: everything the program wrote has been read
  return !programSideClosed_;
}

bool VtermSession::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The condition is tested before the clock, so text already rendered succeeds even with a
  // timeout of 0.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (!Pump(20)) return condition();  // the program has ended: nothing more will come
  }
  return true;
}

bool VtermSession::WaitForText(const std::string& utf8, int timeoutMs) {
  return WaitFor([&] { return ScreenHas(utf8); }, timeoutMs);
}

int VtermSession::WaitExit(int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (child_ > 0) {
    int status = 0;
    pid_t r = waitpid(child_, &status, WNOHANG);
    if (r == child_) {
      // Forgetting the pid keeps the destructor from signalling a process that may since have been
      // given the same number. A later WaitExit skips this loop and returns the stored code.
      child_ = -1;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    // child_ stays set on a timeout, so a later call can go on waiting and the destructor still
    // ends the program.
    if (std::chrono::steady_clock::now() > end) return -1;
    // Reading while waiting matters: a program blocked on a full terminal buffer would never exit.
    // Once its side is closed Pump returns at once, and the sleep keeps the loop from spinning.
    if (!Pump(20)) usleep(5000);  // its side is closed; it is about to end
  }
  // The program's last words may still be on their way through the pseudo-terminal, however
  // long ago it ended: they are all read once its side reads as closed.
  while (std::chrono::steady_clock::now() < end && Pump(20)) {
  }
  return exitCode_;
}

void VtermSession::Resize(int rows, int cols) {
  // ScreenHas and FirstUnreadableCell scan by these, so they must follow the new size.
  rows_ = rows;
  cols_ = cols;
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // Setting the size on the master makes the kernel send SIGWINCH to the terminal's foreground
  // process group.
  ioctl(master_, TIOCSWINSZ, &ws);
  screen_.Resize(rows, cols);
}

VTermScreenCell VtermSession::Cell(int row, int col) const { return screen_.Cell(row, col); }

uint32_t VtermSession::Glyph(int row, int col) const {
  uint32_t cp = Cell(row, col).chars[0];
  return cp == 0 ? ' ' : cp;
}

std::string VtermSession::Row(int row) const { return screen_.RowText(row); }

bool VtermSession::ScreenHas(const std::string& utf8) const {
  // Rows are searched one at a time, so text that wraps onto the next row is not found.
  for (int row = 1; row <= rows_; ++row)
    if (Row(row).find(utf8) != std::string::npos) return true;
  return false;
}

std::array<uint8_t, 3> VtermSession::Background(int row, int col) const {
  VTermColor c = Cell(row, col).bg;
  // Indexed and default colours are turned into RGB first, as the rgb fields hold no usable value
  // for them. Reverse video is not applied here.
  vterm_screen_convert_color_to_rgb(screen_.Screen(), &c);
  return {c.rgb.red, c.rgb.green, c.rgb.blue};
}

std::string VtermSession::FirstUnreadableCell() const {
  for (int row = 1; row <= rows_; ++row)
    for (int col = 1; col <= cols_; ++col) {
      uint32_t glyph = Glyph(row, col);
      if (glyph == ' ' || glyph == 0x2588u) continue;  // nothing but the background shows
      // Colours are compared as seen: bold 1 on background 9 is shown as 9 on 9 and is reported.
      Shown shown = ShownColours(row, col);
      if (shown.fg == shown.bg)
        return std::to_string(row) + "," + std::to_string(col) + ": " + Row(row);
    }
  return "";
}

bool VtermSession::CanonicalEcho() const {
  termios t{};
  // On Linux the master reports the settings shared with the program's side, so this shows whether
  // a full-screen program restored line input and echo.
  if (tcgetattr(master_, &t) != 0) return false;
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}
