#include "platform/link/utf8_translation.h"

#include <array>

#include "platform/cp437.h"

namespace plat {
namespace {

// The bytes the door sends as controls, which a terminal acts on rather than shows.
constexpr bool IsControl(uint8_t ch) {
  return ch == 0x00 || ch == 0x07 || ch == 0x08 || ch == 0x09 || ch == 0x0A || ch == 0x0C ||
         ch == 0x0D || ch == 0x1B;
}

// Each byte's UTF-8 form, worked out once: at most three bytes, since code page 437 lies
// within the Basic Multilingual Plane.
struct OutputTable {
  std::array<std::array<char, 4>, 256> text{};  // the bytes, then their count in the last
  OutputTable() {
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      if (IsControl(static_cast<uint8_t>(b))) utf8 = std::string(1, static_cast<char>(b));
      else AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(b)));
      for (std::size_t i = 0; i < utf8.size(); ++i) text[b][i] = utf8[i];
      text[b][3] = static_cast<char>(utf8.size());
    }
  }
};

const OutputTable& Output() {
  static const OutputTable table;
  return table;
}

}  // namespace

void AppendCp437AsUtf8(std::string_view cp437, std::string& out) {
  const OutputTable& table = Output();
  std::size_t start = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(cp437[i]);
    if (b >= 0x20 && b < 0x7F) continue;  // plain ASCII goes as it is, in runs
    out.append(cp437.data() + start, i - start);
    out.append(table.text[b].data(), static_cast<std::size_t>(table.text[b][3]));
    start = i + 1;
  }
  out.append(cp437.data() + start, cp437.size() - start);
}

std::size_t Utf8ToCp437::Feed(const char* data, std::size_t n, std::string& out) {
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<uint8_t>(data[i]);
    if (left_ > 0) {
      if ((b & 0xC0) == 0x80) {
        code_ = (code_ << 6) | (b & 0x3F);
        if (--left_ > 0) continue;
        bool valid = code_ >= least_ && code_ <= 0x10FFFF && (code_ < 0xD800 || code_ > 0xDFFF);
        int ch = valid ? UnicodeToCp437(code_) : -1;
        if (ch >= 0) out += static_cast<char>(ch);
        else ++dropped;
        continue;
      }
      left_ = 0;  // cut short: the character is dropped and this byte starts afresh
      ++dropped;
    }
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if (b >= 0xC2 && b <= 0xDF) {
      code_ = b & 0x1F, least_ = 0x80, left_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      code_ = b & 0x0F, least_ = 0x800, left_ = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      code_ = b & 0x07, least_ = 0x10000, left_ = 3;
    } else {
      ++dropped;  // a stray continuation byte, C0h, C1h and F5h-FFh begin no character
    }
  }
  return dropped;
}

}  // namespace plat
