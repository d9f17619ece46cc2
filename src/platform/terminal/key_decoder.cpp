#include "platform/terminal/key_decoder.h"

#include "platform/cp437.h"
#include "platform/terminal/keyboard.h"

namespace plat {
namespace {

constexpr uint8_t kEsc = 27;

// PC scan codes of F1-F10 alone, with Shift, with Ctrl and with Alt; F11 and F12 apart.
uint8_t FunctionKey(int n, int modifiers) {
  if (n == 11 || n == 12) {
    static constexpr uint8_t kF11[4] = {133, 135, 137, 139}, kF12[4] = {134, 136, 138, 140};
    int m = (modifiers & 4) ? 2 : (modifiers & 2) ? 3 : (modifiers & 1) ? 1 : 0;
    return n == 11 ? kF11[m] : kF12[m];
  }
  int base = (modifiers & 4) ? 94 : (modifiers & 2) ? 104 : (modifiers & 1) ? 84 : kScanF1;
  return static_cast<uint8_t>(base + n - 1);
}

// The cursor block, plain and with Ctrl (Ctrl-Up and Ctrl-Down as the enhanced keyboard sends).
uint8_t CursorKey(uint8_t plain, int modifiers) {
  if (!(modifiers & 4)) return plain;
  switch (plain) {
    case kScanLeft: return 115;
    case kScanRight: return 116;
    case kScanHome: return 119;
    case kScanEnd: return 117;
    case kScanPgUp: return 132;
    case kScanPgDn: return 118;
    case kScanUp: return 141;
    case kScanDown: return 145;
    case kScanIns: return 146;
    case kScanDel: return 147;
    default: return plain;
  }
}

uint8_t LetterKey(uint8_t final) {
  switch (final) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    default: return 0;
  }
}

}  // namespace

uint8_t KeyDecoder::TakeKey() {
  if (keys_.empty()) return 0;
  uint8_t k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::Feed(uint8_t byte) {
  switch (state_) {
    case State::kNormal: Normal(byte); return;
    case State::kEsc:
      if (byte == '[') {
        state_ = State::kCsi;
        paramCount_ = 0;
        params_[0] = 0;
        csiFresh_ = true;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else {
        // Esc followed by something else: the Esc was a key of its own.
        keys_.push_back(kEsc);
        state_ = State::kNormal;
        Normal(byte);
      }
      return;
    case State::kCsi:
      if (csiFresh_ && byte == '[') {
        state_ = State::kLinuxFn;
        return;
      }
      csiFresh_ = false;
      if (byte >= '0' && byte <= '9') {
        if (paramCount_ == 0) paramCount_ = 1;
        if (paramCount_ <= kMaxParams) {
          int& p = params_[paramCount_ - 1];
          if (p < 10000) p = p * 10 + (byte - '0');
        }
      } else if (byte == ';' || byte == ':') {
        if (paramCount_ == 0) paramCount_ = 1;
        ++paramCount_;
        if (paramCount_ <= kMaxParams) params_[paramCount_ - 1] = 0;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        // private markers and intermediates carry nothing a key needs
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishCsi(byte);
        state_ = State::kNormal;
      } else {
        // a control byte cannot be part of a sequence: drop the sequence, keep the byte
        state_ = State::kNormal;
        Normal(byte);
      }
      return;
    case State::kSs3: {
      state_ = State::kNormal;
      if (byte >= 'P' && byte <= 'S') Extended(FunctionKey(byte - 'P' + 1, 0));
      else if (uint8_t scan = LetterKey(byte)) Extended(scan);
      else if (byte == 'M') keys_.push_back(13);  // keypad Enter
      else if (byte < 0x20 || byte == 0x7F) Normal(byte);
      return;
    }
    case State::kLinuxFn:
      state_ = State::kNormal;
      if (byte >= 'A' && byte <= 'E') Extended(FunctionKey(byte - 'A' + 1, 0));
      else if (byte < 0x20 || byte == 0x7F) Normal(byte);
      return;
    case State::kUtf8:
      if ((byte & 0xC0) != 0x80) {
        state_ = State::kNormal;  // a broken character is dropped
        Normal(byte);
        return;
      }
      utf8_ = (utf8_ << 6) | (byte & 0x3F);
      if (--utf8Left_ == 0) {
        state_ = State::kNormal;
        int ch = UnicodeToCp437(utf8_);
        if (ch >= 0x80) keys_.push_back(static_cast<uint8_t>(ch));
      }
      return;
  }
}

void KeyDecoder::Normal(uint8_t byte) {
  if (byte == kEsc) {
    state_ = State::kEsc;
  } else if (byte == 0x7F) {
    keys_.push_back(8);
  } else if (byte == 0) {
    // Ctrl-@ (Ctrl-Space on most terminals): the PC keyboard gives it as 0 and scan code 3. A
    // bare 0 would make the program take the next key typed for the scan code of a key.
    Extended(3);
  } else if (byte < 0x80) {
    keys_.push_back(byte);
  } else if ((byte & 0xE0) == 0xC0) {
    utf8_ = byte & 0x1F;
    utf8Left_ = 1;
    state_ = State::kUtf8;
  } else if ((byte & 0xF0) == 0xE0) {
    utf8_ = byte & 0x0F;
    utf8Left_ = 2;
    state_ = State::kUtf8;
  } else if ((byte & 0xF8) == 0xF0) {
    utf8_ = byte & 0x07;
    utf8Left_ = 3;
    state_ = State::kUtf8;
  }
  // a stray continuation byte or an invalid lead byte is dropped
}

void KeyDecoder::FinishCsi(uint8_t final) {
  int p1 = paramCount_ >= 1 ? params_[0] : 0;
  int modifiers =
      paramCount_ >= 2 && params_[1] > 1 ? params_[1] - 1 : 0;  // 1 Shift, 2 Alt, 4 Ctrl
  if (uint8_t scan = LetterKey(final)) {
    Extended(CursorKey(scan, modifiers));
  } else if (final >= 'P' && final <= 'S') {
    Extended(FunctionKey(final - 'P' + 1, modifiers));
  } else if (final == 'Z') {
    Extended(15);  // Shift-Tab
  } else if (final == '~') {
    switch (p1) {
      case 1:
      case 7: Extended(CursorKey(kScanHome, modifiers)); break;
      case 2: Extended(CursorKey(kScanIns, modifiers)); break;
      case 3: Extended(CursorKey(kScanDel, modifiers)); break;
      case 4:
      case 8: Extended(CursorKey(kScanEnd, modifiers)); break;
      case 5: Extended(CursorKey(kScanPgUp, modifiers)); break;
      case 6: Extended(CursorKey(kScanPgDn, modifiers)); break;
      case 11:
      case 12:
      case 13:
      case 14:
      case 15: Extended(FunctionKey(p1 - 10, modifiers)); break;
      case 17:
      case 18:
      case 19:
      case 20:
      case 21: Extended(FunctionKey(p1 - 11, modifiers)); break;
      case 23:
      case 24: Extended(FunctionKey(p1 - 12, modifiers)); break;
      default: break;  // unknown: swallowed
    }
  }
}

void KeyDecoder::Timeout() {
  switch (state_) {
    case State::kEsc: keys_.push_back(kEsc); break;
    case State::kCsi:
      if (csiFresh_) {  // Esc, then "[" typed on its own
        keys_.push_back(kEsc);
        keys_.push_back('[');
      }
      break;
    case State::kSs3:
      keys_.push_back(kEsc);
      keys_.push_back('O');
      break;
    default: break;
  }
  state_ = State::kNormal;
}

}  // namespace plat
