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
  // processing stays as it was. The terminal's signal characters are off: Ctrl-C, Ctrl-\ and
  // Ctrl-Z, like Ctrl-S / Ctrl-Q, reach the program as the keys 3, 28, 26, 19 and 17, so that
  // a stray Ctrl-C cannot throw away unsaved work (SIGTERM and SIGHUP still end the program,
  // the terminal put back first). False when fd is not a terminal.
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
