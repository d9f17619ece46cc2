#pragma once
// Runs a built program on a pseudo-terminal and renders what it draws with libvterm, a real
// terminal emulator, so that tests can read the screen a sysop would see and type on it.
#include <sys/types.h>
#include <vterm.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/patience.h"
#include "support/terminal_screen.h"

class VtermSession {
 public:
  VtermSession(int rows, int cols);
  ~VtermSession();
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  // Starts the program in dir with these extra environment settings ("NAME=value"); TERM is
  // xterm-256color unless one of them says otherwise.
  void Start(const std::string& program, const std::string& dir,
             const std::vector<std::string>& env = {}, const std::vector<std::string>& args = {});
  void Send(const std::string& bytes);
  // Renders the program's output until the condition holds or the time is up.
  bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kPatienceMs);
  bool WaitForText(const std::string& utf8, int timeoutMs = kPatienceMs);
  // Waits for the program to end and returns its exit code (-1: it did not end in time or
  // died by a signal).
  int WaitExit(int timeoutMs = kPatienceMs);
  // Makes the terminal this size, as a window resize does.
  void Resize(int rows, int cols);

  // Rows and columns count from 1. A row as UTF-8, blank cells as spaces.
  std::string Row(int row) const;
  bool ScreenHas(const std::string& utf8) const;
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
  // Renders what arrives within waitMs; false once the program's side of the terminal is closed.
  bool Pump(int waitMs);
  VTermScreenCell Cell(int row, int col) const;

  TerminalScreen screen_;
  int master_ = -1;
  pid_t child_ = -1;
  int exitCode_ = -1;
  bool programSideClosed_ = false;
  int rows_, cols_;
};
