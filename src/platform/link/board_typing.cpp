#include "platform/link/board_typing.h"

#include "platform/cp437.h"

namespace plat {
namespace {

// The length of the character a lead byte begins; 0 for a byte that begins none (ASCII, a
// continuation byte, C0h, C1h, F5h-FFh).
std::size_t LengthFrom(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether b may follow the bytes held: the second byte's range shuts out the overlong forms,
// the surrogates and what lies beyond U+10FFFF.
bool Continues(const std::string& held, uint8_t b) {
  if ((b & 0xC0) != 0x80) return false;
  if (held.size() > 1) return true;
  switch (static_cast<uint8_t>(held[0])) {
    case 0xE0: return b >= 0xA0;
    case 0xED: return b <= 0x9F;
    case 0xF0: return b >= 0x90;
    case 0xF4: return b <= 0x8F;
    default: return true;
  }
}

char32_t Decoded(const std::string& bytes) {
  const uint8_t lead = static_cast<uint8_t>(bytes[0]);
  char32_t code = bytes.size() == 2 ? lead & 0x1F : bytes.size() == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < bytes.size(); ++i)
    code = (code << 6) | (static_cast<uint8_t>(bytes[i]) & 0x3F);
  return code;
}

}  // namespace

std::size_t BoardTypingToCp437::Feed(std::string_view data, int64_t nowMs, std::string& out) {
  Expire(nowMs, out);
  std::size_t refused = 0;
  for (char c : data) {
    if (held_.empty()) heldSinceMs_ = nowMs;
    refused += Take(static_cast<uint8_t>(c), out);
  }
  return refused;
}

std::size_t BoardTypingToCp437::Take(uint8_t b, std::string& out) {
  if (!held_.empty()) {
    if (Continues(held_, b)) {
      held_ += static_cast<char>(b);
      if (held_.size() < LengthFrom(static_cast<uint8_t>(held_[0]))) return 0;
      const int ch = UnicodeToCp437(Decoded(held_));
      held_.clear();
      if (ch < 0) return 1;
      out += static_cast<char>(ch);
      return 0;
    }
    // Not UTF-8 after all: the bytes are the CP437 characters they are, and b starts afresh.
    out += held_;
    held_.clear();
  }
  if (LengthFrom(b) > 0) held_ = std::string(1, static_cast<char>(b));
  else out += static_cast<char>(b);
  return 0;
}

void BoardTypingToCp437::Expire(int64_t nowMs, std::string& out) {
  if (held_.empty() || nowMs < DeadlineMs()) return;
  out += held_;
  held_.clear();
}

}  // namespace plat
