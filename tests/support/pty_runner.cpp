#include "support/pty_runner.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>

#include "support/child_process.h"

PtyRunner::PtyRunner(const std::string& program, const std::string& workDir,
                     const std::vector<std::string>& args, const std::vector<std::string>& env) {
  ProgramLaunch launch(program, workDir, args, env);
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    launch.Exec();
  }
  vt_ = vterm_new(25, 80);
  vterm_set_utf8(vt_, 1);
  vs_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(vs_, 1);
  vterm_screen_reset(vs_, 1);
}

PtyRunner::~PtyRunner() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  vterm_free(vt_);
}

bool PtyRunner::Until(const std::function<bool()>& done, int seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (master_ < 0 || std::chrono::steady_clock::now() > until) return false;
    struct pollfd p {
      master_, POLLIN, 0
    };
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return done();  // the program has ended
    output_.append(buf, static_cast<std::size_t>(n));
    vterm_input_write(vt_, buf, static_cast<size_t>(n));
  }
  return true;
}

void PtyRunner::Type(const std::string& bytes) {
  if (master_ >= 0) WriteAll(master_, bytes.data(), bytes.size());
}

int PtyRunner::ExitCode() {
  if (!reaped_) {
    Until([] { return false; });  // read to the end
    if (!ReapWithin(pid_, kPatienceSeconds, status_)) return -1;
    reaped_ = true;
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string PtyRunner::Row(int row) const {
  std::string s;
  for (int col = 1; col <= 80; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(vs_, VTermPos{row - 1, col - 1}, &cell);
    uint32_t c = cell.chars[0];
    s += c == 0 ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
  }
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

bool PtyRunner::Shows(const std::string& text) const {
  for (int row = 1; row <= 25; ++row) {
    if (Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}
