/*
 * Forks a child and gathers its two output streams until both close or the deadline passes. One
 * poll loop drains both pipes, since a child blocked on a full pipe could not go on while the
 * parent waited on the other. The child is then reaped, and its exit code is kept if it ended
 * normally in time.
 */
#include "support/process_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "support/child_process.h"
#include "support/other_user.h"

std::string BuiltProgram(const std::string& name) {
  return std::string(BRIM_BUILD_DIR) + "/" + name;
}

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options) {
  ProcessResult result;
  int outPipe[2], errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return result;

  // Another user may not reach the build directory; a copy of the program in a directory of its
  // own is run instead.
  std::optional<ReachableProgram> copy;
  if (options.runAsUser) copy.emplace(program);
  ProgramLaunch launch(copy ? copy->Path() : program, options.workDir, options.args, options.env);

  pid_t pid = fork();
  if (pid == 0) {
    int devNull = open("/dev/null", O_RDONLY);
    // dup2 leaves close-on-exec off the new descriptors, so 0, 1 and 2 survive exec while the pipe
    // ends themselves close.
    dup2(devNull, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    // No controlling terminal: the program must behave as under CI.
    setsid();
    launch.Exec([&options] {
      if (options.fileSizeLimit) {
        // An ignored signal stays ignored across exec.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{static_cast<rlim_t>(*options.fileSizeLimit),
                   static_cast<rlim_t>(*options.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &lim);
      }
      if (options.runAsUser) {
        const gid_t group = *options.runAsUser;
        // Groups go first: after setuid the process would no longer have the right to change them.
        if (setgroups(1, &group) != 0 || setgid(group) != 0 || setuid(*options.runAsUser) != 0)
          _exit(126);
      }
    });
  }
  // While the parent held these write ends, the reads below would never see end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
  }

  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  bool timedOut = false;
  while (open > 0) {
    // Recomputed on each pass, so steady output cannot stretch the time limit.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the finished stream can keep its place in the array.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  // Killed before waitpid, which would otherwise block for as long as the child runs.
  if (timedOut) kill(pid, SIGKILL);
  for (pollfd& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}
