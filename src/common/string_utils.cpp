/*
 * Converts numbers to and from text, centres lines and changes letter case by plain byte
 * comparisons, so the locale plays no part. StrToLongInt does the parsing and StrToInt just
 * narrows its result, so both refuse the same texts. A refused text and a real zero both give 0,
 * and the result does not tell them apart.
 */
#include "common/string_utils.h"

namespace common {

namespace {

constexpr std::size_t kMaxText = 255;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string CentreText(const std::string& text) {
  // Halving rounds down, so length 79 gives 40 - 39 = 1 blank and 80 gives none. The signed type
  // lets longer texts go below zero instead of wrapping to a huge count.
  const long pad = 40 - static_cast<long>(text.size() / 2);
  std::string out = pad >= 1 ? std::string(static_cast<std::size_t>(pad), ' ') + text : text;
  if (out.size() > kMaxText) out.resize(kMaxText);
  return out;
}

int32_t StrToLongInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i == text.size()) return 0;  // no digit at all

  // The value never needs more than 33 bits before it is out of range, so a 64-bit sum that
  // stops growing past the limit cannot overflow, however many digits follow.
  const uint64_t limit = hex ? 0xFFFFFFFFull : 2147483648ull;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit =
        hex ? HexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    if (value > limit) return 0;
  }
  // The loop let 2147483648 through for the sake of -2147483648; without the minus sign it does
  // not fit.
  if (!hex && !negative && value > 2147483647ull) return 0;
  const uint64_t signedValue = negative ? (~value + 1) : value;  // two's complement
  return static_cast<int32_t>(static_cast<uint32_t>(signedValue & 0xFFFFFFFFu));
}

int16_t StrToInt(const std::string& text) {
  // Keeps the low 16 bits: 70000 becomes 70000 - 65536 = 4464, and 40000 becomes -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(StrToLongInt(text))));
}

std::string IntToStr(uint16_t value) { return std::to_string(value); }

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace common
