// The driver's own small text routines: it sits below the common unit and cannot use its.
#include "driver/text_routines.h"

#include <string>

namespace driver {

std::string DecimalText(int32_t n) { return std::to_string(n); }

std::string TwoDigits(int32_t n) {
  std::string s = DecimalText(n);
  return s.size() == 1 ? "0" + s : s;
}

std::string PadRight(const std::string& text, int width) {
  if (width <= 0 || text.size() >= static_cast<std::size_t>(width)) return text;
  return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

std::string Replicate(const std::string& text, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += text;
  return s;
}

}  // namespace driver
