#include "platform/real_platform.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>

#include "platform/errors.h"
#include "platform/fatal_signals.h"
#include "platform/resize_watch.h"
#include "platform/same_file.h"
#include "platform/standard_fds.h"
#include "platform/system_clock.h"
#include "platform/terminal_keyboard.h"

namespace plat {
namespace {

// A line written out flows on as it comes, in pieces of this size at most.
constexpr std::size_t kLineFlushBytes = 4096;

// Killed in the middle of a coloured line: the shell's prompt must not come up in its colours.
void ResetColoursFromSignal(void*) {
  static const char kReset[] = "\x1b[0m";
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, kReset, sizeof kReset - 1);
}

}  // namespace

RealPlatform::RealPlatform(const RealPlatformOptions& options)
    : Platform(nullptr, std::make_unique<SystemClock>()), options_(options) {
  // A reader that went away shows up as a failed write, never as a killed program.
  signal(SIGPIPE, SIG_IGN);
  terminalThere_ = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (options.callerOnStdio) {
    stderrIsCallers_ =
        SameFile(STDERR_FILENO, STDOUT_FILENO) || SameFile(STDERR_FILENO, STDIN_FILENO);
    headlessFd_ = stderrIsCallers_ ? -1 : STDERR_FILENO;
  } else {
    headlessFd_ = options.headlessToStderr ? STDERR_FILENO : STDOUT_FILENO;
    if (terminalThere_ && options.fullScreen)
      refusal_ = FullScreenRefusal(STDOUT_FILENO, options.program);
    if (terminalThere_ && refusal_.empty()) UseTerminal();
  }
  holding_ = options.holdLines;
  screen_.SetStreamSink(this);
  InstallPlatform(this);
}

RealPlatform::~RealPlatform() {
  Shutdown();
  screen_.SetStreamSink(nullptr);
}

void RealPlatform::UseTerminal() {
  if (onTerminal_) return;
  auto keyboard = std::make_unique<TerminalKeyboard>(STDIN_FILENO);
  if (!keyboard->Usable()) return;
  terminalKeyboard_ = keyboard.get();
  keyboard_ = std::move(keyboard);
  onTerminal_ = true;
  colourLines_ =
      LineStream(LineStream::Style::kColour, TerminalColours(STDOUT_FILENO) >= 16 ? 16 : 8);
  resizeFd_ = WatchResizes();
  colourSlot_ = AddFatalRestore(&ResetColoursFromSignal, nullptr);
}

void RealPlatform::WriteOut(int fd, const std::string& bytes) {
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      struct pollfd p {
        fd, POLLOUT, 0
      };
      poll(&p, 1, 1000);
    } else {
      if (fd == STDOUT_FILENO && onTerminal_) terminalGone_ = true;
      return;
    }
  }
}

void RealPlatform::StreamChar(uint8_t ch, uint8_t attr) {
  if (holding_) {
    held_.emplace_back(ch, attr);
    return;
  }
  if (onTerminal_) {
    colourLines_.SetBlinkEnabled(screen_.BlinkEnabled());
    colourLines_.Put(ch, attr);
    if (ch == 10 || colourLines_.OutputSize() > kLineFlushBytes) {
      if (!terminalGone_) WriteOut(STDOUT_FILENO, colourLines_.Take());
      else colourLines_.Take();
    }
  } else {
    plainLines_.Put(ch, attr);
    if (ch == 10 || plainLines_.OutputSize() > kLineFlushBytes)
      WriteOut(headlessFd_, plainLines_.Take());
  }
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
  if (!holding_) return;
  holding_ = false;
  std::vector<std::pair<uint8_t, uint8_t>> held;
  held.swap(held_);
  for (auto [ch, attr] : held) StreamChar(ch, attr);
  Present();
}

void RealPlatform::Present() {
  if (holding_) return;
  if (!onTerminal_) {
    if (plainLines_.HasOutput()) WriteOut(headlessFd_, plainLines_.Take());
    return;
  }
  if (terminalGone_) return;
  if (colourLines_.HasOutput()) WriteOut(STDOUT_FILENO, colourLines_.Take());
  if (!streamEnded_ || presenterFailed_) return;
  if (!presenter_.Active()) {
    // The stream's last line is left complete above the full-screen drawing.
    colourLines_.EndLine();
    WriteOut(STDOUT_FILENO, colourLines_.Take());
    if (!presenter_.Start()) {
      presenterFailed_ = true;
      return;
    }
  }
  // Keys typed while the size message shows are dropped before the screen comes back, so that
  // none typed blind acts on it.
  if (terminalKeyboard_) terminalKeyboard_->SetDropping(presenter_.TooSmall());
  presenter_.Present(screen_);
}

void RealPlatform::Flush() {
  Platform::Flush();
  Present();
}

void RealPlatform::OnResize() {
  if (!TakeResize()) return;
  presenter_.Resized();
  Present();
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
  if (resizeFd_ >= 0 && onTerminal_) {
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
    bool watch = resizeFd_ >= 0 && onTerminal_;
    int r = poll(&p, watch ? 1 : 0, static_cast<int>(left));
    if (r > 0 && (p.revents & POLLIN)) OnResize();
  }
}

void RealPlatform::WriteFinalRows(LineStream& lines, int fd) {
  auto blank = [&](int col, int row) {
    uint8_t ch = screen_.CharAt(col, row), attr = screen_.AttrAt(col, row);
    bool plainBackground = (attr & 0x70) == 0 && (screen_.BlinkEnabled() || !(attr & 0x80));
    return (ch == ' ' || ch == 0 || ch == 0xFF) && plainBackground;
  };
  auto lastCol = [&](int row) {
    int col = kCols;
    while (col >= 1 && blank(col, row)) --col;
    return col;
  };
  int first = 1, last = kRows;
  while (first <= kRows && lastCol(first) == 0) ++first;
  while (last >= first && lastCol(last) == 0) --last;
  lines.SetBlinkEnabled(screen_.BlinkEnabled());
  for (int row = first; row <= last; ++row) {
    int end = lastCol(row);
    for (int col = 1; col <= end; ++col)
      lines.Put(screen_.CharAt(col, row), screen_.AttrAt(col, row));
    lines.Put(13, 7);
    lines.Put(10, 7);
  }
  lines.EndLine();
  WriteOut(fd, lines.Take());
}

void RealPlatform::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  Platform::Shutdown();
  if (holding_) {
    // Nobody can yet tell who sits at the terminal: someone must still learn why it ended.
    holding_ = false;
    LineStream lines(LineStream::Style::kPlain, 0);
    for (auto [ch, attr] : held_) lines.Put(ch, attr);
    held_.clear();
    lines.EndLine();
    WriteOut(STDERR_FILENO, lines.Take());
    if (streamEnded_) WriteFinalRows(lines, STDERR_FILENO);
    linesReachedStderr_ = true;
  } else if (onTerminal_) {
    if (!terminalGone_) {
      if (presenter_.Active()) {
        presenter_.Present(screen_);
        presenter_.Stop();
        WriteFinalRows(colourLines_, STDOUT_FILENO);
      } else if (streamEnded_) {
        WriteFinalRows(colourLines_, STDOUT_FILENO);
      } else {
        colourLines_.EndLine();
        WriteOut(STDOUT_FILENO, colourLines_.Take());
      }
    }
    linesReachedStderr_ = isatty(STDERR_FILENO) && SameFile(STDERR_FILENO, STDOUT_FILENO);
  } else {
    plainLines_.EndLine();
    WriteOut(headlessFd_, plainLines_.Take());
    if (streamEnded_) WriteFinalRows(plainLines_, headlessFd_);
    linesReachedStderr_ = headlessFd_ >= 0 && SameFile(headlessFd_, STDERR_FILENO);
  }
  if (terminalKeyboard_) terminalKeyboard_->Restore();
  RemoveFatalRestore(colourSlot_);
  colourSlot_ = -1;
}

void RealPlatform::ShowReport(const std::string& text) {
  if (screen_.WhereX() != 1) screen_.WriteLn();
  screen_.Write(text);
  screen_.WriteLn();
}

std::unique_ptr<RealPlatform> MakeRealPlatform(const RealPlatformOptions& options) {
  return std::make_unique<RealPlatform>(options);
}

int RunProgram(RealPlatform& pc, const std::function<void()>& body) {
  if (!pc.TerminalRefusal().empty()) {
    // Refused before anything was begun: the terminal is as it was found.
    std::string line = pc.TerminalRefusal() + "\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line.data(), line.size());
    return 1;
  }
  int code = 0;
  std::string report;
  try {
    body();
  } catch (const ProgramExit& e) {
    code = e.code;
    report = e.report;
  } catch (const RunError& e) {
    code = e.code();
    report = e.Report();
  } catch (const std::exception& e) {
    // Not a DOS error: a fault of the program itself, reported as plainly as it can be.
    code = 255;
    report = std::string("Internal error: ") + e.what();
  }
  if (!report.empty()) pc.ShowReport(report);
  pc.Shutdown();
  if (!report.empty() && pc.ReportWantsStderr()) {
    report += '\n';
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, report.data(), report.size());
  }
  return code;
}

int RunOnRealPc(const RealPlatformOptions& options, const std::function<void()>& body) {
  OpenClosedStandardFds();
  auto pc = MakeRealPlatform(options);
  return RunProgram(*pc, body);
}

}  // namespace plat
