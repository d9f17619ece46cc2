/*
 * Switches a terminal to unechoed, key-by-key input and later puts its old modes back; fd_ is -1
 * while nothing is taken over, which makes a repeated Restore() do nothing.
 */
#include "platform/terminal/tty_modes.h"

#include <unistd.h>

#include "platform/fatal_signals.h"

namespace plat {

bool TtyModes::TakeOver(int fd) {
  Restore();
  struct termios t {};
  if (!isatty(fd) || tcgetattr(fd, &t) != 0) return false;
  saved_ = t;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
#ifdef VDSUSP
  t.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
  fd_ = fd;
  // Registered last, because RestoreFromSignal() reads fd_ and saved_ and both must be valid by
  // then.
  slot_ = AddFatalRestore(&TtyModes::RestoreFromSignal, this);
  return true;
}

void TtyModes::Restore() {
  if (fd_ < 0) return;
  RemoveFatalRestore(slot_);
  slot_ = -1;
  tcsetattr(fd_, TCSANOW, &saved_);
  fd_ = -1;
}

void TtyModes::RestoreFromSignal(void* self) {
  auto* modes = static_cast<TtyModes*>(self);
  if (modes->fd_ >= 0) tcsetattr(modes->fd_, TCSANOW, &modes->saved_);
}

}  // namespace plat
