// StripCtrlKX: no Ctrl-K followed by X or x survives, however the pairs nest.
#include <cstdlib>
#include <string>

#include "common/pipe_codes.h"

using common::StripCtrlKX;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string out = StripCtrlKX(text);
  if (out.size() > text.size() || (text.size() - out.size()) % 2 != 0) std::abort();
  for (std::size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '\x0b' && (out[i + 1] == 'X' || out[i + 1] == 'x')) std::abort();
  return 0;
}
