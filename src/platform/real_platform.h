#pragma once
// The real PC: a Linux terminal for the sysop's screen and keyboard, the system clock and the
// links to the caller; the local screen's output is LocalOutput's (local_output.h). Without a
// terminal for the sysop (none at all, or it is the caller's channel) the screen is headless:
// its lines go as plain UTF-8 text to the standard output or error stream, never to a stream
// that is the caller's.
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/local_output.h"

namespace plat {

class TerminalKeyboard;
class WatchPoint;

struct RealPlatformOptions {
  // The caller is on standard input and output (the stdio link): a terminal there is the
  // caller's, so there is no local keyboard and the local screen is headless.
  bool callerOnStdio = false;
  // Where the lines of a headless screen go: false for standard output (BrimSet, BrimConv),
  // true for standard error (the door, whose standard output may be the caller). With the
  // caller on stdio they go to standard error unless that is the caller's channel too, and from
  // ReleaseStream() on only when it is a terminal or a regular file (a sysop's redirect): a pipe
  // or socket there may lead to the caller, and the lines are dropped.
  bool headlessToStderr = false;
  // Hold local lines from the start until ReleaseStream().
  bool holdLines = false;
  // The program draws full screen from the start (BrimSet): on a terminal that cannot show a
  // full screen it refuses before it begins. The door, whose local screen is full screen only
  // for a caller at this terminal, refuses in ReleaseStream() when it learns that.
  bool fullScreen = false;
  // The program answers a command of a script on its standard output (brimset --show): it
  // never takes the terminal, so the local screen stays headless even on one.
  bool scripted = false;
  // The name a refusal starts with.
  std::string program = "brimlet";
};

class RealPlatform : public Platform {
 public:
  explicit RealPlatform(const RealPlatformOptions& options);
  ~RealPlatform() override;

  void Idle(int maxMs = kUntilDue) override;
  void Delay(int ms) override;
  void Flush() override;
  void RestoreMachine() override;
  void HoldStream() override { output_.Hold(); }
  void ReleaseStream(bool callerIsLocal, bool callerOnStdio = true) override;
  std::string LocalCallerRefusal() const override;
  void OpenSystemLog(const std::string& ident, SyslogFacility facility) override {
    OpenSyslog(ident, facility);
  }
  void SystemLog(const std::string& line) override { WriteSyslog(line); }
  std::string SystemLogPlace() const override { return SyslogPlace(); }
  std::string OfferWatch(const std::string& homeDir, int node, std::string* why) override;
  void SetWatchStatus(const WatchStatus& status) override;
  void TellWatchers(const std::string& text) override;
  void NoteBesideTheScreen(const std::string& line) override { output_.NoteLine(line); }
  SysopAsks TakeSysopAsks() override;

  // True when the sysop's screen is drawn on the terminal (else it is headless).
  bool OnTerminal() const { return output_.OnTerminal(); }
  // Writes a fatal report as a line of its own on the local screen.
  void ShowReport(const std::string& text);
  // Why the program cannot run on this terminal, as one line; empty when it can.
  const std::string& TerminalRefusal() const { return refusal_; }
  // After RestoreMachine(): whether a report shown on the local screen should also be written
  // to the standard error stream (not when that is the caller's channel, nor when the local
  // lines already went to it).
  bool ReportWantsStderr() const { return !stderrIsCallers_ && !output_.LinesReachedStderr(); }

 private:
  void UseTerminal();
  void OnResize();

  RealPlatformOptions options_;
  std::string refusal_;
  bool terminalThere_ = false;  // standard input and output are a terminal
  bool stderrIsCallers_ = false;
  bool restored_ = false;
  int resizeFd_ = -1;
  TerminalKeyboard* terminalKeyboard_ = nullptr;
  LocalOutput output_;
  std::unique_ptr<WatchPoint> watch_;
  std::string watchHome_;  // the home directory as Linux names it, for the watchers
};

// Makes the real PC for a program and installs it as the platform in use.
std::unique_ptr<RealPlatform> MakeRealPlatform(const RealPlatformOptions& options);

}  // namespace plat
