#pragma once
// A built program run as a person at a terminal meets it, its output shown on a real terminal
// emulator (libvterm) so that tests read the screen that person sees and type on it. The line
// is a parameter: a pseudo-terminal (a sysop at a Linux terminal: UTF-8, the alternate screen,
// the emulator's answers sent back), or pipes, as a BBS package runs a door with redirected
// input and output (the caller's terminal program takes code page 437 bytes; standard error is
// collected apart). Rows and columns count from 1; every wait is in milliseconds.
#include <sys/types.h>
#include <vterm.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/patience.h"
#include "support/terminal_screen.h"

class ScreenSession {
 public:
  enum Line { kPty, kPipes };
  ScreenSession(Line line, int rows = 25, int cols = 80);
  // 80 x 25, started at once.
  ScreenSession(Line line, const std::string& program, const std::string& dir,
                const std::vector<std::string>& args = {},
                const std::vector<std::string>& env = {});
  ~ScreenSession();
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

  // Starts the program in dir; env entries ("NAME=value") are added to the environment. On a
  // pseudo-terminal TERM is xterm-256color unless one of them says otherwise.
  void Start(const std::string& program, const std::string& dir,
             const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {});
  void Send(const std::string& bytes);
  // Pipes: the caller hangs up, the program's standard input reaches its end.
  void HangUp();
  // Renders the program's output until the condition holds or the time is up.
  bool Until(const std::function<bool()>& condition, int timeoutMs = kPatienceMs);
  bool WaitFor(const std::string& utf8, int timeoutMs = kPatienceMs) {
    return Until([&] { return Shows(utf8); }, timeoutMs);
  }
  // Waits for the program to end, everything it wrote read, and returns its exit code (-1: it
  // did not end in time or died by a signal).
  int WaitExit(int timeoutMs = kPatienceMs);
  // Makes the terminal this size, as a window resize does.
  void Resize(int rows, int cols);

  // A row as UTF-8, blank cells as spaces.
  std::string Row(int row) const;
  // A row as ASCII: a character outside it shows as "?", trailing blanks are dropped.
  std::string AsciiRow(int row) const { return screen_.AsciiRow(row); }
  bool Shows(const std::string& utf8) const;
  std::string Screen() const;  // every row, trailing blanks dropped, for a failure's message
  const std::string& Output() const { return out_; }  // every byte the program wrote, raw
  const std::string& Errors() const { return err_; }  // pipes: the standard error stream
  uint32_t Glyph(int row, int col) const;
  std::array<uint8_t, 3> Background(int row, int col) const;
  // The colours a cell is seen in, as terminal colour numbers: reverse video applied, a bold
  // dark foreground shown light (as xterm does), the terminal's defaults as light grey on black.
  using Shown = TerminalScreen::Shown;
  Shown ShownColours(int row, int col) const { return screen_.ShownColours(row, col); }
  // The first cell whose glyph is drawn in its own background's colour, as "row,col: <row>",
  // or "" when every glyph on the screen can be seen.
  std::string FirstUnreadableCell() const;
  // The terminal's line discipline as the program left it.
  bool CanonicalEcho() const;

 private:
  // Renders what arrives within waitMs; false once everything the program wrote has been read.
  bool Pump(int waitMs);
  bool Drained() const { return outFd_ < 0 && errFd_ < 0; }

  Line line_;
  int rows_, cols_;
  TerminalScreen screen_;
  int inFd_ = -1, outFd_ = -1, errFd_ = -1;  // on a pseudo-terminal all three are its master
  pid_t child_ = -1;
  int exitCode_ = -1;
  std::string out_, err_;
};
