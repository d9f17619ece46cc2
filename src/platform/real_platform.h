#pragma once
// The real PC: a Linux terminal for the sysop's screen and keyboard, the system clock, the
// links to the caller, and how a program's main() runs on them.
//
// Until a program's first full-screen operation its local output is a stream of coloured lines
// on the terminal, which stay in the scroll-back; from then on the screen is drawn full screen,
// and when the program ends the rows it left on the screen are written out again as lines, so
// its last words stay readable. Without a terminal for the sysop (none at all, or it is the
// caller's channel) the screen is headless: its lines go as plain UTF-8 text to the standard
// output or error stream, never to a stream that is the caller's.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/line_stream.h"
#include "platform/platform.h"
#include "platform/terminal_presenter.h"

namespace plat {

class TerminalKeyboard;

struct RealPlatformOptions {
  // The caller is on standard input and output (the stdio link): a terminal there is the
  // caller's, so there is no local keyboard and the local screen is headless.
  bool callerOnStdio = false;
  // Where the lines of a headless screen go: false for standard output (BrimSet, BrimConv),
  // true for standard error (the door, whose standard output may be the caller). With the
  // caller on stdio they go to standard error unless that is the caller's channel too.
  bool headlessToStderr = false;
  // Hold local lines from the start until ReleaseStream().
  bool holdLines = false;
  // The program draws full screen from the start (BrimSet): on a terminal that cannot show a
  // full screen it refuses before it begins. The door, whose local screen is full screen only
  // for a caller at this terminal, refuses in ReleaseStream() when it learns that.
  bool fullScreen = false;
  // The name a refusal starts with.
  std::string program = "brimlet";
};

class RealPlatform : public Platform, private StreamSink {
 public:
  explicit RealPlatform(const RealPlatformOptions& options);
  ~RealPlatform() override;

  void Idle(int maxMs = kUntilDue) override;
  void Delay(int ms) override;
  void Flush() override;
  void Shutdown() override;
  void HoldStream() override { holding_ = true; }
  void ReleaseStream(bool callerIsLocal, bool callerOnStdio = true) override;

  // True when the sysop's screen is drawn on the terminal (else it is headless).
  bool OnTerminal() const { return onTerminal_; }
  // Writes a fatal report as a line of its own on the local screen.
  void ShowReport(const std::string& text);
  // Why the program cannot run on this terminal, as one line; empty when it can.
  const std::string& TerminalRefusal() const { return refusal_; }
  // After Shutdown(): whether a report shown on the local screen should also be written to the
  // standard error stream (not when that is the caller's channel, nor when the local lines
  // already went to it).
  bool ReportWantsStderr() const { return !stderrIsCallers_ && !linesReachedStderr_; }

 private:
  void StreamChar(uint8_t ch, uint8_t attr) override;
  void StreamEnded() override { streamEnded_ = true; }
  void UseTerminal();
  void Present();
  void WriteOut(int fd, const std::string& bytes);
  void WriteFinalRows(LineStream& lines, int fd);
  void OnResize();

  RealPlatformOptions options_;
  std::string refusal_;
  bool terminalThere_ = false;  // standard input and output are a terminal
  bool onTerminal_ = false;     // ... and it shows the sysop's screen
  bool terminalGone_ = false;   // writing to it failed
  bool stderrIsCallers_ = false;
  bool linesReachedStderr_ = false;
  int headlessFd_ = 1;  // -1: the lines of a headless screen go nowhere
  bool holding_ = false;
  std::vector<std::pair<uint8_t, uint8_t>> held_;
  bool streamEnded_ = false;
  bool presenterFailed_ = false;
  bool shutDown_ = false;
  int resizeFd_ = -1;
  int colourSlot_ = -1;
  TerminalKeyboard* terminalKeyboard_ = nullptr;
  TerminalPresenter presenter_{0, 1};
  LineStream colourLines_{LineStream::Style::kColour, 8};
  LineStream plainLines_{LineStream::Style::kPlain, 0};
};

// Makes the real PC for a program and installs it as the platform in use.
std::unique_ptr<RealPlatform> MakeRealPlatform(const RealPlatformOptions& options);

// Runs a program's body on the installed real PC and returns its exit code: that of a
// ProgramExit, or a run-time error's DOS error number after "Runtime error NNN: <what> (<file>)"
// has been shown on the local screen and, the terminal restored first, on the standard error
// stream unless that is the caller's channel; a ProgramExit's report, when it has one, is shown
// the same way. The machine is shut down on every way out.
int RunProgram(RealPlatform& pc, const std::function<void()>& body);
// Both in one: what a main() calls.
int RunOnRealPc(const RealPlatformOptions& options, const std::function<void()>& body);

}  // namespace plat
