#pragma once
// Runs a built program with its standard input, output and error on pipes, as a BBS package
// runs a door with redirected input and output: what the program writes to its standard output
// is the caller's screen, shown on a real terminal emulator (libvterm, 80 x 25); its standard
// error is collected apart.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/patience.h"
#include "support/terminal_screen.h"

class PipeRunner {
 public:
  PipeRunner(const std::string& program, const std::string& workDir,
             const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
  ~PipeRunner();
  PipeRunner(const PipeRunner&) = delete;
  PipeRunner& operator=(const PipeRunner&) = delete;

  // Reads what arrives until the condition holds or the time is up.
  bool Until(const std::function<bool()>& done, int seconds = kPatienceSeconds);
  bool WaitFor(const std::string& text, int seconds = kPatienceSeconds) {
    return Until([&] { return Shows(text); }, seconds);
  }
  void Type(const std::string& bytes);
  // The caller hangs up: the program's standard input reaches its end.
  void HangUp();
  // Reads both streams to their end and returns the exit code (-1: killed, or still running
  // after the wait).
  int ExitCode();

  // A row of the caller's screen as UTF-8, trailing blanks dropped.
  std::string Row(int row) const;
  bool Shows(const std::string& utf8) const;
  std::string Screen() const;
  const std::string& Output() const { return out_; }  // the caller's bytes, raw
  const std::string& Errors() const { return err_; }  // the standard error stream

 private:
  bool Pump(int waitMs);

  pid_t pid_ = -1;
  int in_ = -1, out_fd_ = -1, err_fd_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  // The door sends code page 437 bytes, as a DOS terminal program expects them.
  TerminalScreen screen_{25, 80, false, false};
  std::string out_, err_;
};
