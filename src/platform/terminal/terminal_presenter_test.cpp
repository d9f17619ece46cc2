// The real PC on a pseudo-terminal, as a sysop sees it: a child process runs a small program on
// it, and libvterm, a real terminal emulator, shows what arrived.
#include "platform/terminal/terminal_presenter.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/dos/errors.h"
#include "platform/program_run.h"
#include "support/terminal_screen.h"

namespace plat {
namespace {

// Draws a few cells full screen, then reports the keys typed until "q" and ends with code 3.
int SmallProgramWith(const RealPlatformOptions& options) {
  struct termios before {
  }, after{};
  tcgetattr(0, &before);
  int code = RunOnRealPc(options, [] {
    Screen& s = Pc().screen();
    s.TextColor(14);
    s.Write("Before\r\n");
    s.TextColor(7);
    s.ClrScr();
    s.PokeCell(1, 1, 0xC9, 0x1E);  // box corner, yellow on blue
    s.PokeCell(2, 1, 0x01, 0x4F);  // smiley, white on red
    s.PokeCell(3, 1, 'A', 0x07);
    s.PokeCell(80, 25, 0xFA, 0x0A);  // the last cell: middle dot, light green
    s.GotoXY(10, 5);
    std::string keys;
    for (uint8_t k; (k = Pc().ReadKey()) != 'q';) keys += std::to_string(k) + " ";
    s.ClrScr();
    s.Write("Keys: " + keys);
    throw ProgramExit{3};
  });
  tcgetattr(0, &after);
  bool same = before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag &&
              before.c_oflag == after.c_oflag;
  const char* word = same ? "Modes restored\r\n" : "Modes changed\r\n";
  [[maybe_unused]] ssize_t n = write(1, word, std::strlen(word));
  return code;
}
int SmallProgram() { return SmallProgramWith({}); }
// The same as a program that is full screen from its start, as BrimSet is.
int FullScreenProgram() {
  RealPlatformOptions options;
  options.fullScreen = true;
  options.program = "small";
  return SmallProgramWith(options);
}

// The door's way: lines held until it knows where the caller is, then shown on the terminal
// (a local caller) or kept off it (the terminal is the remote caller's). Then a key is read.
template <bool kLocal>
int DoorLikeProgram() {
  RealPlatformOptions options;
  options.callerOnStdio = true;
  options.headlessToStderr = true;
  options.holdLines = true;
  return RunOnRealPc(options, [] {
    Screen& s = Pc().screen();
    s.Write("\xf9 Banner\r\n");
    Pc().Delay(50);
    Pc().ReleaseStream(kLocal);
    s.Write("Caller: Ann\r\nPress a key: ");
    Pc().Flush();
    uint8_t key = Pc().keyboard().PollFd() >= 0 ? Pc().ReadKey() : 0;
    s.Write(std::to_string(key) + "\r\n");
    throw ProgramExit{key == 'k' ? 4 : 6};
  });
}

// A full-screen program that meets a run-time error.
int FailingProgram() {
  return RunOnRealPc({}, [] {
    Screen& s = Pc().screen();
    s.ClrScr();
    s.GotoXY(1, 3);
    s.Write("Saving");
    Pc().Flush();
    throw RunError(kErrDiskWrite, "BRIMLET.CFG");
  });
}

class PtyRun {
 public:
  PtyRun(const char* term, int rows, int (*program)() = SmallProgram)
      : rows_(rows), screen_(rows, 80, true) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", term, 1);
      _exit(program());
    }
  }
  ~PtyRun() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Feeds the terminal what arrives until the condition holds (or 30 s have passed: a loaded
  // machine may be slow to start the child, and the wait costs time only on a failure).
  bool Until(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      struct pollfd p {
        master_, POLLIN, 0
      };
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return done();  // the child has ended
      screen_.Feed(buf, static_cast<std::size_t>(n));
    }
    return true;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void Resize(int rows) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &ws);
    screen_.Resize(rows, 80);
    rows_ = rows;
  }
  int ExitCode() {
    int status = Reap();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int ExitSignal() {
    int status = Reap();
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  void Signal(int sig) { kill(pid_, sig); }
  struct termios Modes() const {
    struct termios t {};
    tcgetattr(master_, &t);  // a pseudo-terminal's modes, as its program left them
    return t;
  }

  int Reap() {
    Until([] { return false; });  // read to the end
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }
  VTermScreenCell Cell(int row, int col) const { return screen_.Cell(row, col); }
  char32_t Char(int row, int col) const { return Cell(row, col).chars[0]; }
  std::string Row(int row) const { return screen_.AsciiRow(row); }
  bool Shows(const std::string& text) const {
    for (int row = 1; row <= rows_; ++row)
      if (Row(row).find(text) != std::string::npos) return true;
    return false;
  }
  VTermPos Cursor() const { return screen_.Cursor(); }

 private:
  int rows_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  TerminalScreen screen_;
};

int Index(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

void ExpectLook(const PtyRun& run, int row, int col, char32_t ch, int fg, int bg, bool bold) {
  VTermScreenCell cell = run.Cell(row, col);
  EXPECT_EQ(cell.chars[0], static_cast<uint32_t>(ch)) << row << "," << col;
  EXPECT_EQ(Index(cell.fg), fg) << row << "," << col;
  EXPECT_EQ(Index(cell.bg), bg) << row << "," << col;
  EXPECT_EQ(cell.attrs.bold != 0, bold) << row << "," << col;
}

TEST(TerminalPresenter, DrawsCellsAndRestoresTheTerminal) {
  struct Case {
    const char* term;
    bool sixteen;
  } cases[] = {{"xterm-256color", true}, {"xterm", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    PtyRun run(c.term, 25);
    ASSERT_TRUE(run.Until([&] { return run.Char(25, 80) == U'\u00B7'; }));
    if (c.sixteen) {
      ExpectLook(run, 1, 1, U'\u2554', 11, 4, false);
      ExpectLook(run, 1, 2, U'\u263A', 15, 1, false);
      ExpectLook(run, 25, 80, U'\u00B7', 10, 0, false);
    } else {
      ExpectLook(run, 1, 1, U'\u2554', 3, 4, true);
      ExpectLook(run, 1, 2, U'\u263A', 7, 1, true);
      ExpectLook(run, 25, 80, U'\u00B7', 2, 0, true);
    }
    ExpectLook(run, 1, 3, U'A', 7, 0, false);
    EXPECT_EQ(run.Cursor().row, 4);
    EXPECT_EQ(run.Cursor().col, 9);
    EXPECT_FALSE(run.Shows("Before"));  // the full-screen page is on

    // Up, a lone Esc, Backspace from a terminal, F10, and the terminal's signal characters
    // Ctrl-C, Ctrl-\ and Ctrl-Z, which are keys like any other here.
    run.Type("\x1b[A");
    run.Type("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run.Type("\x7f\x1b[21~\x03\x1c\x1aq");
    EXPECT_EQ(run.ExitCode(), 3);
    // Back on the terminal's own page: the line from before, the program's last words, and
    // the modes as they were.
    EXPECT_EQ(run.Row(1), "Before");
    EXPECT_EQ(run.Row(2), "Keys: 0 72 27 8 0 68 3 28 26");
    EXPECT_EQ(run.Row(3), "Modes restored");
  }
}

TEST(TerminalPresenter, WaitsForATerminalLargeEnough) {
  PtyRun run("xterm-256color", 24);
  ASSERT_TRUE(run.Until([&] { return run.Shows("80 x 25") && run.Shows("80 x 24"); }));
  EXPECT_NE(run.Char(1, 1), U'\u2554');
  // Typed blind: they reach nothing, now or once the screen is back.
  run.Type("ab\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  run.Type("\x1b[A");
  run.Resize(25);
  ASSERT_TRUE(
      run.Until([&] { return run.Char(1, 1) == U'\u2554' && run.Char(25, 80) == U'\u00B7'; }));
  EXPECT_FALSE(run.Shows("80 x 24"));
  run.Type("cq");
  EXPECT_EQ(run.ExitCode(), 3);
  EXPECT_EQ(run.Row(2), "Keys: 99");
}

// A terminal that cannot place the cursor would show a blank screen: a full-screen program
// refuses with one line, and a door's local caller is refused once the door knows of them.
TEST(TerminalPresenter, ATerminalThatCannotPlaceTheCursorIsRefused) {
  struct Case {
    const char* term;
    int (*program)();
    std::string refusal;
  } cases[] = {
      {"dumb", FullScreenProgram, "small: the terminal type \"dumb\" cannot place the cursor; "},
      {"no-such-terminal", FullScreenProgram,
       "small: the terminal type \"no-such-terminal\" is not known here"},
      {"dumb", DoorLikeProgram<true>,
       "brimlet: the terminal type \"dumb\" cannot place the cursor; brimlet draws full screen "
       "and needs a terminal that can, such as xterm-256color or linux"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    PtyRun run(c.term, 25, c.program);
    EXPECT_EQ(run.ExitCode(), 1);
    std::string shown;
    for (int row = 1; row <= 25; ++row) shown += run.Row(row);
    EXPECT_NE(shown.find(c.refusal), std::string::npos) << shown;
    EXPECT_TRUE(run.Modes().c_lflag & ECHO);
    if (c.program == FullScreenProgram) {
      EXPECT_NE(shown.find("Modes restored"), std::string::npos);
    }
  }
}

TEST(TerminalPresenter, HeldLinesAppearOnlyForALocalCaller) {
  {
    PtyRun run("xterm-256color", 25, DoorLikeProgram<true>);
    ASSERT_TRUE(run.Until([&] { return run.Shows("Press a key:"); }));
    EXPECT_EQ(run.Char(1, 1), U'\u2219');
    EXPECT_EQ(run.Row(1), "? Banner");
    EXPECT_EQ(run.Row(2), "Caller: Ann");
    run.Type("k");
    EXPECT_EQ(run.ExitCode(), 4);
    EXPECT_EQ(run.Row(3), "Press a key: 107");
  }
  {
    // The terminal is the remote caller's: nothing of the sysop's screen reaches it, and no
    // key is taken from it.
    PtyRun run("xterm-256color", 25, DoorLikeProgram<false>);
    EXPECT_EQ(run.ExitCode(), 6);
    EXPECT_EQ(run.Row(1), "");
  }
}

TEST(TerminalPresenter, RunErrorReportStaysReadableOnce) {
  PtyRun run("xterm-256color", 25, FailingProgram);
  EXPECT_EQ(run.ExitCode(), 101);
  EXPECT_EQ(run.Row(1), "Saving");
  EXPECT_EQ(run.Row(2), "Runtime error 101: Disk write error (BRIMLET.CFG)");
  EXPECT_EQ(run.Row(3), "");  // standard error is this terminal: not written twice
}

TEST(TerminalPresenter, FatalSignalsPutTheTerminalBack) {
  struct Case {
    const char* name;
    std::function<void(PtyRun&)> kill;
    int sig;
  } cases[] = {
      {"SIGTERM", [](PtyRun& run) { run.Signal(SIGTERM); }, SIGTERM},
      {"SIGHUP", [](PtyRun& run) { run.Signal(SIGHUP); }, SIGHUP},
      {"SIGSEGV", [](PtyRun& run) { run.Signal(SIGSEGV); }, SIGSEGV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyRun run("xterm-256color", 25);
    ASSERT_TRUE(run.Until([&] { return run.Char(25, 80) == U'\u00B7'; }));
    EXPECT_FALSE(run.Modes().c_lflag & ECHO);
    c.kill(run);
    EXPECT_EQ(run.ExitSignal(), c.sig);
    struct termios after = run.Modes();  // a new pseudo-terminal's modes again
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_iflag & ICRNL);
    EXPECT_EQ(run.Row(1), "Before");  // the full-screen page is gone
  }
}

}  // namespace
}  // namespace plat
