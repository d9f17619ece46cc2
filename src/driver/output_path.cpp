#include "driver/output_path.h"

#include <algorithm>

#include "driver/ansi_interpreter.h"
#include "driver/driver_internal.h"
#include "driver/driver_startup.h"
#include "driver/driver_state.h"
#include "driver/fossil_port.h"
#include "driver/text_routines.h"

namespace driver {

using driver_internal::Console;

namespace {

constexpr char kEsc = 27;

// Sends text to the caller only (no DriverReady, no local echo), when remote output is on and a
// link is in use.
void SendToCaller(const std::string& text) {
  if (DriverState.RemoteOutputOn && DriverState.BaudRate != 0)
    FossilPort(DriverState.ComPort).Transmit(text);
}

// ANSI colour codes by PC colour number. Light grey is the reset alone.
constexpr const char* kAnsiFg[16] = {"0;30;", "0;34;", "0;32;", "0;36;", "0;31;", "0;35;",
                                     "0;33;", "0;",    "1;30;", "1;34;", "1;32;", "1;36;",
                                     "1;31;", "1;35;", "1;33;", "1;37;"};
// PC and ANSI numbering swap red and blue: PC blue, 1, is 44, and PC red, 4, is 41.
constexpr const char* kAnsiBg[8] = {"40", "44", "42", "46", "41", "45", "43", "47"};

// DriverReady() runs first and the error is read after it, so an ErrNoEmulation left by an earlier
// call does not block the next one.
bool Ready() {
  DriverReady();
  return DriverState.DriverError == ErrNone;
}

// Keeps zero bytes, which a string literal would end at: attribute 0 for an Avatar caller is 0x16
// 0x01 0x00.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

}  // namespace

// The local screen skips the bell character while LocalBell is off; the caller's text still
// contains it.
void SendRaw(const std::string& text) {
  if (!Ready()) return;
  const DriverStateRecord& d = DriverState;
  if (d.LocalOutputOn) {
    plat::Screen& con = Console();
    for (char c : text)
      if (c != 7 || d.LocalBell) con.Write(static_cast<uint8_t>(c));
  }
  // The caller's side takes the text in one piece: the link queues it whole.
  SendToCaller(text);
}

// A count of 0 or less adds no line end.
void SendLine(const std::string& text, int count) {
  SendRaw(text);
  if (DriverState.DriverError == ErrNotOpen) return;
  for (int i = 0; i < count; ++i) {
    if (DriverState.LocalOutputOn) Console().WriteLn();
    SendToCaller("\r\n");
  }
}

// Turns local output off for the length of the call and then puts back the former setting, which
// may itself have been off.
void SendRemote(const std::string& text, int count) {
  const bool local = DriverState.LocalOutputOn;
  DriverState.LocalOutputOn = false;
  SendLine(text, count);
  DriverState.LocalOutputOn = local;
}

void DisplayText(const std::string& text, int count) {
  if (!Ready()) return;
  if (DriverState.Emulation == EmuPlain || DriverState.Emulation == EmuAvatar) {
    DriverState.DriverError = ErrNoEmulation;
    return;
  }
  if (DriverState.Emulation != EmuAnsi) return;
  // The local side needs the codes interpreted while the caller gets them untouched, so the two
  // are served separately and the local line ends are written by hand below.
  if (DriverState.LocalOutputOn) RenderAnsiLocally(text);
  SendRemote(text, count);
  if (DriverState.LocalOutputOn)
    for (int i = 0; i < count; ++i) Console().WriteLn();
}

void MoveCursor(int n, char direction) { MoveConsoleCursor(n, direction); }

void EraseBack(int n) {
  // No screen line is longer than 80 characters; a larger count changes nothing more.
  n = std::clamp(n, 0, 255);
  if (n == 0) return;
  const std::size_t count = static_cast<std::size_t>(n);
  SendRaw(std::string(count, '\b') + std::string(count, ' ') + std::string(count, '\b'));
}

void ClearScreen() {
  if (!Ready()) return;
  Console().ClrScr();
  switch (DriverState.Emulation) {
    case EmuPlain:
    case EmuAvatar: SendRemote("\f", 0); break;
    // Some terminals clear without homing the cursor; the home makes sure.
    case EmuAnsi: SendRemote("\x1b[2J\x1b[H", 0); break;
  }
}

void ClearToEol() {
  if (!Ready()) return;
  switch (DriverState.Emulation) {
    // Returns before the local ClrEol, so the local line is not cleared when the caller's cannot
    // be.
    case EmuPlain: DriverState.DriverError = ErrNoEmulation; return;
    case EmuAnsi: SendRemote("\x1b[K", 0); break;
    case EmuAvatar: SendRemote(Bytes({0x16, 0x07}), 0); break;
    default: return;
  }
  Console().ClrEol();
}

void PositionCursor(int x, int y) {
  if (!Ready()) return;
  switch (DriverState.Emulation) {
    case EmuPlain: DriverState.DriverError = ErrNoEmulation; return;
    case EmuAnsi:
      // Both forms put the row before the column, the reverse of the parameters: x 34, y 12 gives
      // "[12;34H".
      SendRemote(std::string(1, kEsc) + "[" + DecimalText(y) + ";" + DecimalText(x) + "H", 0);
      break;
    case EmuAvatar: SendRemote(Bytes({0x16, 0x08, y & 0xFF, x & 0xFF}), 0); break;
    default: return;
  }
  // Off-screen positions leave the cursor where it is; the clamp only keeps the sum in range.
  Console().GotoXY(std::clamp(x, 0, 255), std::clamp(y, 0, 255));
}

// Example for ANSI: 0x9E is 158, so blink is set and 30 remains, foreground 14 on background 1,
// sent as "[1;33;44;5m" if no blink came before. RemoteFg becomes 14 + 128 = 142. A following 0x1E
// sends "[0;1;33;44m", since 14 differs from 142.
void SetTextAttr(uint8_t attr) {
  if (!Ready()) return;
  DriverStateRecord& d = DriverState;
  unsigned a = attr;
  switch (d.Emulation) {
    case EmuPlain:
      if (!d.PlainLocalMono) Console().SetTextAttr(attr);
      d.DriverError = ErrNoEmulation;
      return;
    case EmuAnsi: {
      std::string s = "\x1b[";
      if (d.AnsiBlink) s += "0;";  // only a reset ends blinking
      d.AnsiBlink = a >= 128;
      if (d.AnsiBlink) a -= 128;
      const unsigned f = a % 16, b = a / 16;
      if (f != d.RemoteFg) s += kAnsiFg[f];
      // The background is sent every time, because a reset among the codes before it would have
      // cleared it.
      s += kAnsiBg[b];
      if (d.AnsiBlink) s += ";5";
      s += "m";
      SendRemote(s, 0);
      break;
    }
    case EmuAvatar:
      d.AnsiBlink = a >= 128;
      if (d.AnsiBlink) a -= 128;
      SendRemote(Bytes({0x16, 0x01, static_cast<int>(a)}) +
                     (d.AnsiBlink ? Bytes({0x16, 0x02}) : std::string()),
                 0);
      break;
    default: return;
  }
  // The blink bit rides on the remembered foreground, so that the colour after a blinking one
  // always repeats its foreground code after the reset.
  d.RemoteFg = static_cast<uint8_t>(a % 16 + (d.AnsiBlink ? 128 : 0));
  d.RemoteBg = static_cast<uint8_t>(a / 16);
  Console().SetTextAttr(static_cast<uint8_t>(a + (d.AnsiBlink ? 128 : 0)));
}

// The blink bit belongs to the foreground, so a colour below 128 ends blinking.
void SetTextFg(uint8_t colour) {
  SetTextAttr(static_cast<uint8_t>(DriverState.RemoteBg * 16 + colour));
}

// RemoteFg brings its blink bit along: background 4 with 142 gives 64 + 142 = 0xCE, still
// blinking.
void SetTextBg(uint8_t colour) {
  SetTextAttr(static_cast<uint8_t>(colour * 16 + DriverState.RemoteFg));
}

}  // namespace driver
