/*
 * Turns a forked child into a prepared program, and gives the parent a write that finishes partial
 * writes and a wait with a time limit.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

ProgramLaunch::ProgramLaunch(const std::string& program, const std::string& workDir,
                             const std::vector<std::string>& args,
                             const std::vector<std::string>& env)
    : program_(program), workDir_(workDir), args_{program}, env_(env) {
  args_.insert(args_.end(), args.begin(), args.end());
  // These pointers lead into the strings of args_, so they are taken only once args_ has its final
  // size.
  for (std::string& a : args_) argv_.push_back(a.data());
  argv_.push_back(nullptr);
}

void ProgramLaunch::Exec(const std::function<void()>& beforeExec) {
  if (!workDir_.empty() && chdir(workDir_.c_str()) != 0) _exit(126);
  // putenv keeps the pointer, not a copy, so env_ has to live until execv.
  for (std::string& e : env_) putenv(e.data());
  if (beforeExec) beforeExec();
  execv(program_.c_str(), argv_.data());
  _exit(127);
}

void WriteAll(int fd, const char* bytes, std::size_t len) {
  while (len > 0) {
    ssize_t n = write(fd, bytes, len);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    len -= static_cast<std::size_t>(n);
  }
}

bool ReapWithin(pid_t pid, int timeoutMs, int& status) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The child is asked before the clock, so one that has already ended counts even with a timeout
  // of 0.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    usleep(10000);
  }
  return true;
}
