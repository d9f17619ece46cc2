// What a watcher reads from a door's socket and a door from a watcher's: any bytes, cut into any
// pieces (the first byte says how long the pieces are). A frame taken is never longer than its
// type allows, a broken stream stays broken, and a status read from any payload holds no
// control byte.
#include <cstdlib>
#include <string>

#include "platform/watch_protocol.h"

namespace {

void Read(const uint8_t* data, std::size_t size, bool fromDoor, std::size_t piece) {
  plat::WatchFrameReader reader(fromDoor);
  bool broken = false;
  for (std::size_t at = 0; at < size; at += piece) {
    const std::size_t n = size - at < piece ? size - at : piece;
    reader.Feed(reinterpret_cast<const char*>(data + at), n);
    uint8_t type = 0;
    std::string payload;
    while (reader.Next(&type, &payload)) {
      if (broken || payload.size() > plat::kWatchScreenBytes) std::abort();
      if (type == plat::kWatchStatus) {
        plat::WatchStatus s = plat::ParseWatchStatus(payload);
        for (const std::string* t : {&s.caller, &s.alias, &s.link, &s.doing, &s.home})
          for (char c : *t)
            if (static_cast<uint8_t>(c) < 32 || c == 127) std::abort();
      }
    }
    if (broken && !reader.Broken()) std::abort();
    broken = reader.Broken();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 64;
  Read(data + 1, size - 1, true, piece);
  Read(data + 1, size - 1, false, piece);
  return 0;
}
