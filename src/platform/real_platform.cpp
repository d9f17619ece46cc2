#include "platform/real_platform.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/dos/errors.h"
#include "platform/same_file.h"
#include "platform/system_clock.h"
#include "platform/terminal/resize_watch.h"
#include "platform/terminal/terminal_keyboard.h"

namespace plat {
namespace {

// Standard error is the same open file as the caller's channel (a pseudo-terminal or socket the
// BBS runs the door on).
bool CallersStderr() {
  return SameFile(STDERR_FILENO, STDOUT_FILENO) || SameFile(STDERR_FILENO, STDIN_FILENO);
}

// Where the lines of a headless screen go: -1 when that would be the caller's channel.
int HeadlessFd(const RealPlatformOptions& options) {
  if (!options.callerOnStdio) return options.headlessToStderr ? STDERR_FILENO : STDOUT_FILENO;
  return CallersStderr() ? -1 : STDERR_FILENO;
}

}  // namespace

RealPlatform::RealPlatform(const RealPlatformOptions& options)
    : Platform(nullptr, std::make_unique<SystemClock>()),
      options_(options),
      output_(screen_, HeadlessFd(options)) {
  // A reader that went away shows up as a failed write, never as a killed program.
  signal(SIGPIPE, SIG_IGN);
  terminalThere_ = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (options.callerOnStdio) {
    stderrIsCallers_ = CallersStderr();
  } else {
    if (terminalThere_ && options.fullScreen)
      refusal_ = FullScreenRefusal(STDOUT_FILENO, options.program);
    if (terminalThere_ && refusal_.empty()) UseTerminal();
  }
  if (options.holdLines) output_.Hold();
  screen_.SetStreamSink(&output_);
  InstallPlatform(this);
}

RealPlatform::~RealPlatform() {
  RestoreMachine();
  screen_.SetStreamSink(nullptr);
}

void RealPlatform::UseTerminal() {
  if (output_.OnTerminal()) return;
  auto keyboard = std::make_unique<TerminalKeyboard>(STDIN_FILENO);
  if (!keyboard->Usable()) return;
  terminalKeyboard_ = keyboard.get();
  keyboard_ = std::move(keyboard);
  // Keys typed while the size message shows are dropped before the screen comes back, so that
  // none typed blind acts on it.
  output_.WatchTooSmall([keys = terminalKeyboard_](bool tooSmall) { keys->SetDropping(tooSmall); });
  output_.UseTerminal(TerminalColours(STDOUT_FILENO));
  resizeFd_ = WatchResizes();
}

void RealPlatform::ReleaseStream(bool callerIsLocal, bool callerOnStdio) {
  if (callerIsLocal && terminalThere_) {
    // The local caller's screen is drawn full screen on this terminal, or nowhere.
    std::string refusal = FullScreenRefusal(STDOUT_FILENO, options_.program);
    if (!refusal.empty()) throw ProgramExit{1, refusal};
    UseTerminal();
  } else if (!callerOnStdio && terminalThere_) {
    // The caller turned out to be elsewhere (a socket the drop file named): the terminal shows
    // the sysop's screen, as for a link named at the start.
    UseTerminal();
  }
  output_.Release();
}

void RealPlatform::Flush() {
  Platform::Flush();
  output_.Present();
}

void RealPlatform::OnResize() {
  if (!TakeResize()) return;
  output_.Resized();
  output_.Present();
}

void RealPlatform::Idle(int maxMs) {
  Flush();
  const int timeoutMs = IdleTimeoutMs(maxMs);
  IdleDone();
  if (HangUpUnseen()) return;
  if (terminalKeyboard_ && terminalKeyboard_->HasBufferedKey()) return;
  struct pollfd fds[4];
  int n = 0, keyAt = -1, linkAt = -1, hangUpAt = -1, resizeAt = -1;
  int keyFd = keyboard_->PollFd();
  if (keyFd >= 0) {
    keyAt = n;
    fds[n++] = {keyFd, POLLIN, 0};
  }
  int linkFd = link_ ? link_->PollFd() : -1;
  if (linkFd >= 0) {
    linkAt = n;
    fds[n++] = {linkFd, POLLIN, 0};
  }
  // The output is watched for its hang-up alone: no events asked, so writing room never wakes.
  int hangUpFd = link_ ? link_->HangUpFd() : -1;
  if (hangUpFd >= 0) {
    hangUpAt = n;
    fds[n++] = {hangUpFd, 0, 0};
  }
  if (resizeFd_ >= 0 && output_.OnTerminal()) {
    resizeAt = n;
    fds[n++] = {resizeFd_, POLLIN, 0};
  }
  // Nothing that could ever wake the wait: it is bounded rather than endless.
  if (n == 0 && timeoutMs < 0) {
    poll(nullptr, 0, 1000);
    return;
  }
  if (poll(fds, n, timeoutMs) <= 0) return;
  // A keyboard that hung up reports it on every poll: it is not waited on again, so that a
  // loop that has not yet noticed cannot spin on it.
  constexpr short kGone = POLLHUP | POLLERR | POLLNVAL;
  if (keyAt >= 0 && (fds[keyAt].revents & kGone) && !(fds[keyAt].revents & POLLIN) &&
      terminalKeyboard_)
    terminalKeyboard_->MarkGone();
  // What the caller sent is taken into the link at once, in one read: a wait that does not
  // read the caller's keys (one for the sysop's keyboard alone) would otherwise wake at once
  // again and again, and the link learns of a hang-up from the same read.
  short linkEvents = linkAt >= 0 ? fds[linkAt].revents : 0;
  short hangUpEvents = hangUpAt >= 0 ? fds[hangUpAt].revents : 0;
  if (linkEvents || hangUpEvents) link_->Polled(linkEvents, hangUpEvents);
  if (resizeAt >= 0 && (fds[resizeAt].revents & POLLIN)) OnResize();
}

void RealPlatform::Delay(int ms) {
  Flush();
  int64_t until = clock_->MonotonicMs() + (ms > 0 ? ms : 0);
  for (;;) {
    int64_t left = until - clock_->MonotonicMs();
    if (left <= 0) return;
    struct pollfd p {
      resizeFd_, POLLIN, 0
    };
    bool watch = resizeFd_ >= 0 && output_.OnTerminal();
    int r = poll(&p, watch ? 1 : 0, static_cast<int>(left));
    if (r > 0 && (p.revents & POLLIN)) OnResize();
  }
}

void RealPlatform::RestoreMachine() {
  if (restored_) return;
  restored_ = true;
  Platform::RestoreMachine();
  output_.End();
  if (terminalKeyboard_) terminalKeyboard_->Restore();
}

void RealPlatform::ShowReport(const std::string& text) {
  if (screen_.WhereX() != 1) screen_.WriteLn();
  screen_.Write(text);
  screen_.WriteLn();
}

std::unique_ptr<RealPlatform> MakeRealPlatform(const RealPlatformOptions& options) {
  return std::make_unique<RealPlatform>(options);
}

}  // namespace plat
