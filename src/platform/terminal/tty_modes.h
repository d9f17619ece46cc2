#pragma once
// A terminal's modes, saved when the program takes the terminal over and put back on every way
// out: the normal end, a run-time error, and a fatal signal (through fatal_signals.h).
#include <termios.h>

namespace plat {

class TtyModes {
 public:
  TtyModes() = default;
  TtyModes(const TtyModes&) = delete;
  TtyModes& operator=(const TtyModes&) = delete;
  ~TtyModes() { Restore(); }

  // Saves the modes of fd and switches it to reading key by key without echo. Output
  // processing stays as it was, and Ctrl-C still interrupts (the terminal is put back first);
  // the suspend and quit keys, and Ctrl-S / Ctrl-Q flow control, reach the program as keys.
  // Once the program draws full screen, Ctrl-C is a key as well (see TerminalPresenter).
  // False when fd is not a terminal.
  bool TakeOver(int fd);
  // Puts the saved modes back; safe to call more than once.
  void Restore();
  bool Active() const { return fd_ >= 0; }

 private:
  static void RestoreFromSignal(void* self);
  int fd_ = -1;
  int slot_ = -1;
  struct termios saved_ {};
};

}  // namespace plat
