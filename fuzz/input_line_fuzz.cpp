// InputLine fed a random stream of keys, from the caller and from the sysop's keyboard, answer
// after answer until the stream runs out; then the caller either presses Enter or hangs up.
// Every answer fits its field, and a field that takes upper case only gets no small letter.
//
// Input: byte 0 the field's length, byte 1 the flags (bit 0 upper case, bit 1 hang up at the
// end, bit 2 a masked field, bit 3 a preloaded text), then the keys; a key byte 0xFE sends the
// next byte from the local keyboard instead of the caller.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "driver_session.h"

using driver::DriverState;
using driver::InputLine;
using driver::kPreloadTextLen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  DriverSession s;
  const uint16_t maxLen = data[0];
  const uint8_t flags = data[1];
  const bool upperCase = flags & 1;
  std::string remote, local;
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0xFE && i + 1 < size) local += static_cast<char>(data[++i]);
    else remote += static_cast<char>(data[i]);
  }
  s.pc.simKeyboard().Type(local);
  if (flags & 2) {
    s.link.Type(remote);
    s.link.DropCarrierWhen("");  // fires once the caller's bytes are all taken
  } else {
    s.link.Type(remote + "\r");
  }
  DriverState.AllowedChars.clear();
  for (int c = 1; c < 256; ++c) DriverState.AllowedChars += static_cast<char>(c);
  if (flags & 4) DriverState.InputMask = '*';
  const std::string preload = (flags & 8) ? remote.substr(0, kPreloadTextLen) : "";

  const std::size_t room = std::min<std::size_t>(maxLen, 80);
  RunToEnd([&] {
    for (bool first = true;
         DriverState.Online && (s.pc.keyboard().KeyPressed() || s.link.DataReady());
         first = false) {
      if (first) DriverState.PreloadText = preload;
      const std::string line = InputLine(maxLen, upperCase);
      const std::size_t kept = first ? std::min<std::size_t>(preload.size(), 80) : 0;
      if (line.size() > std::max(room, kept)) std::abort();
      if (upperCase && kept == 0 &&
          std::any_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        std::abort();
    }
  });
  return 0;
}
