#include "platform/real_platform.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include "platform/dos/errors.h"
#include "platform/same_file.h"
#include "platform/system_clock.h"
#include "platform/terminal/resize_watch.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/watch_client.h"
#include "platform/watch_point.h"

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

// Standard error is where a sysop put it to read the door's lines: a terminal or a file. A pipe or
// a socket may lead anywhere, and a board that runs doors on standard input and output may pass
// it on to the caller.
bool StderrForTheSysop() {
  struct stat st {};
  if (fstat(STDERR_FILENO, &st) != 0) return false;
  return S_ISREG(st.st_mode) || isatty(STDERR_FILENO);
}

// The local keyboard with a watching sysop's keys beside it: both are keys typed at the door's
// own keyboard, the watcher's first.
class WatchedKeyboard : public Keyboard {
 public:
  // watch: the platform's, which goes before the keyboard when the machine is restored.
  WatchedKeyboard(std::unique_ptr<Keyboard> keys, const std::unique_ptr<WatchPoint>& watch)
      : keys_(std::move(keys)), watch_(watch) {}
  bool KeyPressed() override { return Waiting() || keys_->KeyPressed(); }
  uint8_t TakeKey() override { return Waiting() ? watch_->TakeKey() : keys_->TakeKey(); }
  uint8_t ShiftState() override { return keys_->ShiftState(); }
  int PollFd() const override { return keys_->PollFd(); }
  bool Gone() const override { return !Waiting() && keys_->Gone(); }

 private:
  bool Waiting() const { return watch_ && watch_->HasKey(); }
  std::unique_ptr<Keyboard> keys_;
  const std::unique_ptr<WatchPoint>& watch_;
};

}  // namespace

RealPlatform::RealPlatform(const RealPlatformOptions& options)
    : Platform(nullptr, std::make_unique<SystemClock>()),
      options_(options),
      output_(screen_, HeadlessFd(options)) {
  // A reader that went away shows up as a failed write, never as a killed program.
  signal(SIGPIPE, SIG_IGN);
  terminalThere_ = !options.scripted && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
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

std::string RealPlatform::LocalCallerRefusal() const {
  // Without a terminal the door would wait for keys that can never come.
  if (!terminalThere_)
    return options_.program +
           ": the caller is at this machine's keyboard (the drop file says local), but standard "
           "input and output are not a terminal; run the door on one, or name the caller's link "
           "with --link";
  return FullScreenRefusal(STDOUT_FILENO, options_.program);
}

void RealPlatform::ReleaseStream(bool callerIsLocal, bool callerOnStdio) {
  if (callerIsLocal) {
    // The local caller's screen is drawn full screen on this terminal, or nowhere.
    std::string refusal = LocalCallerRefusal();
    if (!refusal.empty()) throw ProgramExit{1, refusal};
    UseTerminal();
  } else if (!callerOnStdio && terminalThere_) {
    // The caller turned out to be elsewhere (a socket the drop file named): the terminal shows
    // the sysop's screen, as for a link named at the start.
    UseTerminal();
  }
  if (!callerIsLocal && callerOnStdio && options_.callerOnStdio && !StderrForTheSysop()) {
    // The start-up lines and what follows them stay off a stream that may reach the caller; the
    // system log has the call's lines. A run-time error's report still goes there, as it always
    // has: it is the one word of why the door stopped.
    output_.SetHeadlessFd(-1);
  }
  output_.Release();
}

void RealPlatform::Flush() {
  Platform::Flush();
  output_.Present();
  if (watch_) watch_->Publish();
}

std::string RealPlatform::OfferWatch(const std::string& homeDir, int node, std::string* why) {
  if (watch_) return watch_->Path();
  const std::string home = WatchHome(homeDir);
  const std::string dir = WatchDirFor(home);
  // The node's socket is another door's (a second board on the same runtime directory, or a
  // drop file that names no node): the process id is a node number nobody else has.
  const int pid = getpid();
  if (node <= 0) node = pid;
  watch_ = WatchPoint::Offer(dir, node, screen_, why);
  if (!watch_ && node != pid) watch_ = WatchPoint::Offer(dir, pid, screen_, why);
  if (!watch_) return "";
  watchHome_ = home;
  keyboard_ = std::make_unique<WatchedKeyboard>(std::move(keyboard_), watch_);
  return watch_->Path();
}

void RealPlatform::SetWatchStatus(const WatchStatus& status) {
  if (!watch_) return;
  WatchStatus s = status;
  s.node = watch_->Node();
  s.home = watchHome_;
  watch_->SetStatus(s);
}

void RealPlatform::TellWatchers(const std::string& text) {
  if (watch_) watch_->Tell(text);
}

SysopAsks RealPlatform::TakeSysopAsks() { return watch_ ? watch_->TakeAsks() : SysopAsks{}; }

void RealPlatform::OnResize() {
  if (!TakeResize()) return;
  output_.Resized();
  output_.Present();
}

void RealPlatform::Idle(int maxMs) {
  Flush();
  const int timeoutMs = IdleTimeoutMs(maxMs);
  const int wakeFd = WakeFd();
  IdleDone();
  if (HangUpUnseen()) return;
  if (terminalKeyboard_ && terminalKeyboard_->HasBufferedKey()) return;
  if (watch_ && watch_->HasKey()) return;
  struct pollfd fds[5 + WatchPoint::kMaxPollFds];
  int n = 0, keyAt = -1, linkAt = -1, hangUpAt = -1, resizeAt = -1, watchAt = -1;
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
  if (wakeFd >= 0) fds[n++] = {wakeFd, POLLIN, 0};
  if (watch_) {
    watchAt = n;
    n += static_cast<int>(watch_->AddPollFds(fds + n));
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
  if (watchAt >= 0) {
    if (linkEvents & POLLIN) watch_->Typed();
    watch_->Polled(fds + watchAt, static_cast<std::size_t>(n - watchAt));
    if (watch_->HangUpAsked()) {
      if (link_) HangUpBySysop();
      else watch_->Tell("No line to hang up: the caller is at the door's keyboard.");
    }
  }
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
  if (watch_) {
    // The watchers see the door's last screen; the socket goes with the door.
    watch_->Publish();
    watch_.reset();
  }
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
