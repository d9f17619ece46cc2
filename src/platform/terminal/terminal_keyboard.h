#pragma once
// The local keyboard of a sysop at a terminal: the process's terminal, read key by key without
// echo while the program runs (its modes are put back at the end), its escape sequences decoded
// into the PC's extended keys.
#include <cstdint>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/tty_modes.h"

namespace plat {

class TerminalKeyboard : public Keyboard {
 public:
  // Takes the terminal on fd over; Usable() tells whether that worked.
  explicit TerminalKeyboard(int fd);
  ~TerminalKeyboard() override;

  bool Usable() const { return modes_.Active(); }
  bool KeyPressed() override;
  uint8_t TakeKey() override;
  // Right Shift from the Linux console where it can be asked; a terminal emulator cannot tell.
  uint8_t ShiftState() override;
  int PollFd() const override { return gone_ ? -1 : fd_; }
  bool Gone() const override { return gone_ && !decoder_.HasKey(); }
  // Keys already read and decoded, waiting (no system call).
  bool HasBufferedKey() const { return decoder_.HasKey(); }
  // The terminal has hung up: it is never read or waited on again.
  void MarkGone() { gone_ = true; }
  void Restore() { modes_.Restore(); }
  // While on, keys are read and thrown away: the sysop cannot see what they would act on.
  // Keys still unread when it goes off were typed blind as well and go the same way.
  void SetDropping(bool on);

 private:
  bool ReadAvailable(int waitMs);  // true when bytes arrived
  void DropWaiting();
  int fd_;
  bool gone_ = false;
  bool dropping_ = false;
  TtyModes modes_;
  KeyDecoder decoder_;
};

}  // namespace plat
