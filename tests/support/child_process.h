#pragma once
// What the runners of built programs share: how the child becomes the program after fork, how
// bytes are typed to it, and how its end is waited for.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A program with its arguments and extra environment entries ("NAME=value"), made ready in the
// parent so that the child allocates nothing between fork and exec.
class ProgramLaunch {
 public:
  ProgramLaunch(const std::string& program, const std::string& workDir,
                const std::vector<std::string>& args, const std::vector<std::string>& env);

  // In the child: enters the work directory (an empty one leaves the current directory), adds
  // the environment entries, calls beforeExec when given, and runs the program. It never
  // returns: the child ends with 126 when the directory cannot be entered, 127 when the
  // program cannot run.
  [[noreturn]] void Exec(const std::function<void()>& beforeExec = {});

 private:
  std::string program_, workDir_;
  std::vector<std::string> args_, env_;
  std::vector<char*> argv_;
};

// Writes all the bytes to fd, stopping at the first write that fails (the program has gone).
void WriteAll(int fd, const char* bytes, std::size_t len);

// Waits up to timeoutMs for the child to end; true, with its wait status, when it did.
bool ReapWithin(pid_t pid, int timeoutMs, int& status);
