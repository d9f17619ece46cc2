// StrToInt: any text, however long its run of digits; and every 16-bit value it writes itself
// must read back as that value.
#include <cstdlib>
#include <string>

#include "common/string_utils.h"

using common::IntToStr;
using common::StrToInt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)StrToInt(text);
  if (size >= 2) {
    const uint16_t v = static_cast<uint16_t>(data[0] | data[1] << 8);
    if (StrToInt(IntToStr(v)) != static_cast<int16_t>(v)) std::abort();
    if (StrToInt("  -" + IntToStr(v)) != static_cast<int16_t>(-static_cast<int32_t>(v)))
      std::abort();
  }
  return 0;
}
