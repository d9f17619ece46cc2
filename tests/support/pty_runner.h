#pragma once
// Runs a built program on a pseudo-terminal of 80 x 25, as a sysop at a terminal would, and
// shows what arrives on a real terminal emulator (libvterm), so tests read the screen as the
// sysop sees it and type keys as the terminal sends them.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/patience.h"
#include "support/terminal_screen.h"

class PtyRunner {
 public:
  // Starts program in workDir with args; env entries (NAME=value) are added to the environment.
  PtyRunner(const std::string& program, const std::string& workDir,
            const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
  ~PtyRunner();
  PtyRunner(const PtyRunner&) = delete;
  PtyRunner& operator=(const PtyRunner&) = delete;

  // Feeds the terminal what arrives until the condition holds or the time is up.
  bool Until(const std::function<bool()>& done, int seconds = kPatienceSeconds);
  bool WaitFor(const std::string& text, int seconds = kPatienceSeconds) {
    return Until([&] { return Shows(text); }, seconds);
  }
  void Type(const std::string& bytes);
  // Reads to the end and returns the exit code (-1 when killed or still running after the wait).
  int ExitCode();

  // A row as text; characters outside ASCII show as "?", trailing blanks are dropped.
  std::string Row(int row) const;
  bool Shows(const std::string& text) const;
  // Everything the program wrote, as raw bytes.
  const std::string& Output() const { return output_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  TerminalScreen screen_{25, 80, true};
  std::string output_;
};
