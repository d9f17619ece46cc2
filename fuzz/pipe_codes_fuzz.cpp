// ConvertPipeCodes, both ways, with pipe codes on and off in the configuration.
#include <cstdlib>
#include <string>

#include "common/config.h"
#include "common/pipe_codes.h"

using common::Config;
using common::ConvertPipeCodes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Config.PipeCodes = data[0] & 1;
  const bool toAnsi = (data[0] & 2) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string out = ConvertPipeCodes(text, toAnsi);
  // Removing codes only ever shortens the text; a colour sequence of at most 7 bytes takes the
  // place of each 3-byte code.
  if (!(toAnsi && Config.PipeCodes) && out.size() > text.size()) std::abort();
  if (out.size() > text.size() + text.size() / 3 * 4) std::abort();
  return 0;
}
