/*
 * Forks a program with pipes as its three standard streams and gathers what it writes. Until is
 * the loop behind the waits: it calls Pump in short slices, and Pump adds standard output to out_
 * and screen_ but standard error to err_ alone. Row, Shows and Screen see just what has been
 * pumped so far, so a test waits first and looks afterwards.
 */
#include "support/pipe_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>

#include "support/child_process.h"

PipeRunner::PipeRunner(const std::string& program, const std::string& workDir,
                       const std::vector<std::string>& args, const std::vector<std::string>& env) {
  ProgramLaunch launch(program, workDir, args, env);
  int in[2], out[2], err[2];
  // With O_CLOEXEC the program does not inherit the spare pipe ends; its own copy of in[1] would
  // keep its standard input from ever ending after HangUp. The copies dup2 makes do not carry the
  // flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    launch.Exec();
  }
  // The parent must drop the child's ends: while it held out[1] or err[1], those streams would
  // never read as ended.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  in_ = in[1];
  out_fd_ = out[0];
  err_fd_ = err[0];
  // Typing to a program that no longer reads then fails with EPIPE instead of killing the test
  // process.
  signal(SIGPIPE, SIG_IGN);
}

PipeRunner::~PipeRunner() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {in_, out_fd_, err_fd_})
    if (fd >= 0) close(fd);
}

bool PipeRunner::Pump(int waitMs) {
  struct pollfd p[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
  if (out_fd_ < 0 && err_fd_ < 0) return false;
  // poll skips negative descriptors, so a finished stream may stay in the array. A timeout returns
  // true, since more may still come.
  if (poll(p, 2, waitMs) <= 0) return true;
  char buf[4096];
  if (out_fd_ >= 0 && (p[0].revents & (POLLIN | POLLHUP))) {
    ssize_t n = read(out_fd_, buf, sizeof buf);
    if (n > 0) {
      out_.append(buf, static_cast<std::size_t>(n));
      screen_.Feed(buf, static_cast<std::size_t>(n));
    } else {
      close(out_fd_);
      out_fd_ = -1;
    }
  }
  if (err_fd_ >= 0 && (p[1].revents & (POLLIN | POLLHUP))) {
    ssize_t n = read(err_fd_, buf, sizeof buf);
    if (n > 0) {
      err_.append(buf, static_cast<std::size_t>(n));
    } else {
      close(err_fd_);
      err_fd_ = -1;
    }
  }
  return true;
}

bool PipeRunner::Until(const std::function<bool()>& done, int seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (!Pump(50)) return done();
  }
  return true;
}

void PipeRunner::Type(const std::string& bytes) {
  if (in_ >= 0) WriteAll(in_, bytes.data(), bytes.size());
}

void PipeRunner::HangUp() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

int PipeRunner::ExitCode() {
  if (!reaped_) {
    // Both streams are drained before the wait, or a program with much to write would block on a
    // full pipe and never end.
    Until([this] { return out_fd_ < 0 && err_fd_ < 0; });
    if (!ReapWithin(pid_, kPatienceSeconds, status_)) return -1;
    reaped_ = true;
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string PipeRunner::Row(int row) const {
  std::string s = screen_.RowText(row);
  // "ab  " keeps 1 + 1 = 2 characters; in a blank row npos + 1 wraps to 0 and the result is empty.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

bool PipeRunner::Shows(const std::string& utf8) const {
  for (int row = 1; row <= 25; ++row)
    if (Row(row).find(utf8) != std::string::npos) return true;
  return false;
}

std::string PipeRunner::Screen() const {
  std::string rows;
  for (int row = 1; row <= 25; ++row) rows += Row(row) + "\n";
  return rows;
}
