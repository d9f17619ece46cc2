#pragma once
// Turns the bytes a terminal sends for keys into the bytes the PC keyboard BIOS delivers.
//
// An extended key (arrow, Home, End, Ins, Del, PgUp, PgDn, F1-F12, Shift-Tab) arrives as an
// escape sequence in one of the xterm, VT100/VT220, rxvt or Linux console forms and leaves as 0
// followed by the PC scan code; Ctrl, Shift and Alt with an arrow or F-key give the PC's own
// codes for them. DEL (127), which most terminals send for Backspace, leaves as 8. A character
// typed on a UTF-8 terminal leaves as its code page 437 byte, or not at all when the code page
// has none. Unknown sequences are swallowed whole rather than leaking their bytes as keys.
//
// A lone Esc cannot be told from the start of a sequence by its byte: the reader feeds what has
// arrived and, when Pending() stays true after a very short wait, calls Timeout(), which makes
// the Esc (and an unfinished sequence) into what was typed.
#include <cstdint>
#include <deque>
#include <string>

namespace plat {

class KeyDecoder {
 public:
  void Feed(uint8_t byte);
  void Feed(const std::string& bytes) {
    for (char c : bytes) Feed(static_cast<uint8_t>(c));
  }
  void Timeout();
  bool Pending() const { return state_ != State::kNormal; }  // inside a sequence
  bool HasKey() const { return !keys_.empty(); }
  uint8_t TakeKey();  // 0 when none is waiting

 private:
  enum class State { kNormal, kEsc, kCsi, kSs3, kLinuxFn, kUtf8 };
  void Normal(uint8_t byte);
  void FinishCsi(uint8_t final);
  void Extended(uint8_t scan) {
    keys_.push_back(0);
    keys_.push_back(scan);
  }

  State state_ = State::kNormal;
  std::deque<uint8_t> keys_;
  // A CSI sequence's parameters: at most a few numbers are kept; the rest is read and dropped.
  static constexpr int kMaxParams = 4;
  int params_[kMaxParams] = {};
  int paramCount_ = 0;
  bool csiFresh_ = false;  // nothing yet after "ESC ["
  char32_t utf8_ = 0;
  int utf8Left_ = 0;
};

}  // namespace plat
