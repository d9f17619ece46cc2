// DisplayText: any bytes a note, a bulletin or the door may send, rendered by the local ANSI
// interpreter. The cursor and the screen stay whole, and the caller gets the bytes unchanged.
#include <cstdlib>
#include <string>

#include "driver_session.h"

using driver::DisplayText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  DriverSession s;
  // The input is cut into several texts at 0x00 0x00, as the door writes a screen in pieces;
  // every piece starts with no sequence pending.
  std::string all(reinterpret_cast<const char*>(data), size);
  std::string sentBefore = s.link.Sent();
  std::string expected;
  for (std::size_t from = 0; from <= all.size();) {
    std::size_t cut = all.find(std::string("\0\0", 2), from);
    const std::string piece =
        all.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
    RunToEnd([&] { DisplayText(piece, 1); });
    expected += piece + "\r\n";
    const plat::Screen& con = s.pc.screen();
    if (con.WhereX() < 1 || con.WhereX() > 80 || con.WhereY() < 1 || con.WhereY() > 25)
      std::abort();
    if (cut == std::string::npos) break;
    from = cut + 2;
  }
  if (s.link.Sent().substr(sentBefore.size()) != expected) std::abort();
  return 0;
}
