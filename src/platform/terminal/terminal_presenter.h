#pragma once
// Draws the screen model on a real terminal with ncursesw, once a program works full screen.
//
// Cells show their code page 437 glyphs as Unicode characters, in the 16 colours where the
// terminal has them (with blink, or bright backgrounds when blinking is off) and in 8 colours
// with bold for the light ones where it has only 8. Only cells that changed since the last
// drawing are sent. The screen stands in the terminal's top-left corner; a terminal smaller than
// 80 x 25 shows a message naming both sizes instead, until it is made large enough.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/terminal/screen.h"

struct screen;  // ncurses

namespace plat {

// The number of colours the terminal on fd offers by its terminfo entry (0 when unknown).
int TerminalColours(int fd);
// Why the terminal on fd cannot show a full screen (its type is unknown, or it cannot place
// the cursor), as one line for the sysop that names the type and the program; empty when it can.
std::string FullScreenRefusal(int fd, const std::string& program);

class TerminalPresenter {
 public:
  TerminalPresenter(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {}
  ~TerminalPresenter() { Stop(); }
  TerminalPresenter(const TerminalPresenter&) = delete;
  TerminalPresenter& operator=(const TerminalPresenter&) = delete;

  // Takes the terminal over; false when it cannot be driven (no terminfo entry, or one that
  // cannot place the cursor).
  bool Start();
  bool Active() const { return scr_ != nullptr; }
  // The terminal is smaller than the screen: the size message shows instead of the screen.
  bool TooSmall() const;
  int Colours() const { return colours_; }
  void Present(const Screen& screen);
  // The terminal's size has changed: the next Present() draws everything again.
  void Resized();
  // Leaves full-screen drawing: the terminal shows again what it showed before Start(), or,
  // where it has no separate full-screen page, a cleared screen.
  void Stop();

 private:
  static void ResetFromSignal(void* self);
  void DrawCell(int col, int row, uint8_t ch, uint8_t attr, bool blink);
  short PairOf(int fg, int bg);
  void ShowTooSmall();

  int inFd_, outFd_;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  struct screen* scr_ = nullptr;
  int colours_ = 0;
  bool hasAltScreen_ = false;
  int slot_ = -1;
  char reset_[128] = {};  // written by the fatal-signal handler
  int resetLen_ = 0;
  char clear_[32] = {};
  int clearLen_ = 0;

  bool fullRedraw_ = true;
  bool tooSmall_ = false;
  uint64_t generation_ = ~0ULL;
  bool blink_ = true;
  int cursorCol_ = 0, cursorRow_ = 0;
  int cursorShown_ = -1;
  int bells_ = -1;  // bells rung before full-screen drawing began rang in the line stream
  uint16_t shadow_[kRows][kCols] = {};
  bool pairReady_[257] = {};
};

}  // namespace plat
