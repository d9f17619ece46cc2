/*
 * Starts a program on one side of a pseudo-terminal and holds the other side, master_, to read and
 * type. Until does the reading: each chunk goes raw into output_ and through the emulator into
 * screen_, which Row and Shows consult. ExitCode runs the same loop to the end before it reaps.
 */
#include "support/pty_runner.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/child_process.h"

PtyRunner::PtyRunner(const std::string& program, const std::string& workDir,
                     const std::vector<std::string>& args, const std::vector<std::string>& env) {
  ProgramLaunch launch(program, workDir, args, env);
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  // The size is in place before the program starts, so the first size it asks for already matches
  // screen_.
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    launch.Exec();
  }
}

PtyRunner::~PtyRunner() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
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
    // On Linux, reading the master gives EIO rather than 0 once the program's side is closed, so
    // both count as the end.
    if (n <= 0) return done();  // the program has ended
    output_.append(buf, static_cast<std::size_t>(n));
    screen_.Feed(buf, static_cast<std::size_t>(n));
  }
  return true;
}

void PtyRunner::Type(const std::string& bytes) {
  if (master_ >= 0) WriteAll(master_, bytes.data(), bytes.size());
}

int PtyRunner::ExitCode() {
  if (!reaped_) {
    // The condition never holds, so this reads until the terminal closes or the time is up.
    // Without it, a program still writing could block on a full terminal buffer.
    Until([] { return false; });  // read to the end
    if (!ReapWithin(pid_, kPatienceSeconds, status_)) return -1;
    reaped_ = true;
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string PtyRunner::Row(int row) const { return screen_.AsciiRow(row); }

bool PtyRunner::Shows(const std::string& text) const {
  for (int row = 1; row <= 25; ++row) {
    if (Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}
