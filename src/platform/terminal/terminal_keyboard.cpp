#include "platform/terminal/terminal_keyboard.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace plat {
namespace {
// How long the rest of an escape sequence may take to follow its Esc. A terminal sends a
// sequence in one piece; a person cannot type Esc and the next key this fast.
constexpr int kEscapeWaitMs = 25;
}  // namespace

TerminalKeyboard::TerminalKeyboard(int fd) : fd_(fd) {
  if (!modes_.TakeOver(fd)) gone_ = true;
}

TerminalKeyboard::~TerminalKeyboard() = default;

bool TerminalKeyboard::ReadAvailable(int waitMs) {
  if (gone_) return false;
  struct pollfd p {
    fd_, POLLIN, 0
  };
  int n = poll(&p, 1, waitMs);
  if (n <= 0) return false;
  if (!(p.revents & POLLIN)) {
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) gone_ = true;
    return false;
  }
  uint8_t buf[256];
  ssize_t got = read(fd_, buf, sizeof buf);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got <= 0) {  // end of file or a hung-up terminal
    gone_ = true;
    return false;
  }
  for (ssize_t i = 0; i < got; ++i) decoder_.Feed(buf[i]);
  return true;
}

void TerminalKeyboard::DropWaiting() {
  while (ReadAvailable(0)) {
  }
  decoder_ = KeyDecoder();
}

void TerminalKeyboard::SetDropping(bool on) {
  if (dropping_ && !on) DropWaiting();
  dropping_ = on;
}

bool TerminalKeyboard::KeyPressed() {
  if (dropping_) {
    DropWaiting();
    return false;
  }
  if (decoder_.HasKey()) return true;
  while (ReadAvailable(0)) {
  }
  // An Esc with nothing after it yet: give the rest of a sequence a moment, then take it as
  // the Esc key.
  while (decoder_.Pending() && ReadAvailable(kEscapeWaitMs)) {
  }
  if (decoder_.Pending()) decoder_.Timeout();
  return decoder_.HasKey();
}

uint8_t TerminalKeyboard::TakeKey() {
  if (!decoder_.HasKey()) KeyPressed();
  return decoder_.TakeKey();
}

uint8_t TerminalKeyboard::ShiftState() {
  if (gone_) return 0;
  // TIOCLINUX subcode 6 answers the console's shift state: bit 4 left Shift, bit 5 right Shift
  // when the keymap tells them apart, bit 0 for either.
  char arg = 6;
  if (ioctl(fd_, TIOCLINUX, &arg) != 0) return 0;
  auto state = static_cast<uint8_t>(arg);
  uint8_t bits = 0;
  if (state & 0x20) bits |= kRightShift;
  if (state & 0x10) bits |= kLeftShift;
  // A keymap without separate Shift keys cannot say which one it is: not the right one.
  if ((state & 0x01) && !(state & 0x30)) bits |= kLeftShift;
  return bits;
}

}  // namespace plat
