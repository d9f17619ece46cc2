#pragma once
// The PC keyboard as the BIOS offers it. An extended key (arrows, Home, End, Del, F-keys) is
// delivered as two bytes: 0, then its PC scan code (Up 72, Down 80, Left 75, Right 77, Home 71,
// End 79, Del 83, PgUp 73, PgDn 81, Ins 82, F1 59 ... F10 68). Backspace, and DEL from a
// terminal, arrive as 8.
#include <cstdint>

namespace plat {

// Scan codes of the extended keys.
enum ScanCode : uint8_t {
  kScanF1 = 59,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
};

// Bits of the BIOS shift state (INT 16h function 12h, AL).
constexpr uint8_t kRightShift = 0x01;
constexpr uint8_t kLeftShift = 0x02;

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool KeyPressed() = 0;             // a byte is waiting; never blocks
  virtual uint8_t TakeKey() = 0;             // the waiting byte; call only when KeyPressed()
  virtual uint8_t ShiftState() = 0;          // kRightShift / kLeftShift bits
  virtual int PollFd() const { return -1; }  // descriptor Idle() may wait on, or -1
  // True when no key can ever come: there is no keyboard, or its terminal has hung up.
  virtual bool Gone() const { return false; }
};

// No local keyboard at all (the terminal is the caller's channel, or there is none).
class NoKeyboard : public Keyboard {
 public:
  bool KeyPressed() override { return false; }
  uint8_t TakeKey() override { return 0; }
  uint8_t ShiftState() override { return 0; }
  bool Gone() const override { return true; }
};

}  // namespace plat
