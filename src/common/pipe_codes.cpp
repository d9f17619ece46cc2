#include "common/pipe_codes.h"

#include "common/config.h"

namespace common {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kCtrlK = '\x0b';

// ANSI colour digit of the PC colours 0-7 (the PC swaps red and blue).
constexpr char kAnsiDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

}  // namespace

std::string AnsiForeground(int colour) {
  if (colour < 1 || colour > 15) return "";
  std::string seq = {kEsc, '['};
  seq += colour < 8 ? "0;3" : "1;3";
  seq += kAnsiDigit[colour & 7];
  seq += 'm';
  return seq;
}

std::string AnsiBackground(int colour) {
  if (colour < 1 || colour > 7) return "";
  return std::string{kEsc, '[', '4', kAnsiDigit[colour], 'm'};
}

std::string ConvertPipeCodes(std::string text, bool toAnsi) {
  if (text.empty()) return text;
  const bool colour = toAnsi && Config.PipeCodes != 0;
  for (int n = 1; n <= 15; ++n) {
    const std::string code = {'|', static_cast<char>('0' + n / 10),
                              static_cast<char>('0' + n % 10)};
    const std::string replacement = colour ? AnsiForeground(n) : "";
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(code, from)) != std::string::npos;) {
      text.replace(at, code.size(), replacement);
      // Nothing before the removed code matched, so a code the join forms starts at most two
      // characters before it.
      from = at >= 2 ? at - 2 : 0;
    }
  }
  return text;
}

std::string StripCtrlKX(std::string text) {
  std::size_t from = 0;
  while (true) {
    std::size_t at = text.find(kCtrlK, from);
    while (at != std::string::npos && at + 1 < text.size() && text[at + 1] != 'X' &&
           text[at + 1] != 'x')
      at = text.find(kCtrlK, at + 1);
    if (at == std::string::npos || at + 1 >= text.size()) return text;
    text.erase(at, 2);
    from = at >= 1 ? at - 1 : 0;
  }
}

}  // namespace common
