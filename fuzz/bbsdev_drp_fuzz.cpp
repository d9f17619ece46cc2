// A BBSDEV.DRP as any board, or anybody, may leave it: the door either finds it unusable with one
// line that says why, or gives fields cut to their sizes, minutes the door can count, a
// character set it speaks and a name in code page 437 without a byte that is no character.
#include <cstdlib>
#include <string>

#include "door/bbsdev_drp.h"
#include "door/door_state.h"
#include "scratch_dir.h"

using door::DropFields;
using door::kBbsAliasLen;
using door::kBbsdevLines;
using door::kDoorNameLen;
using door::ReadBbsdev;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ScratchDir& dir = ScratchDir::Get();
  const std::string path = dir.Put("BBSDEV.DRP", data, size);
  std::optional<DropFields> read = ReadBbsdev(path, 1736969400);
  if (!read) std::abort();  // a regular file is always read
  const DropFields& f = *read;
  if (f.Unusable) {
    if (f.Unusable->empty() || f.Unusable->find('\n') != std::string::npos) std::abort();
    return 0;
  }
  if (f.LinesFound != kBbsdevLines || !f.Charset) std::abort();
  if (f.FirstName.empty() || f.FirstName.size() > kDoorNameLen ||
      f.LastName.size() > kDoorNameLen || !f.Alias || f.Alias->size() > kBbsAliasLen)
    std::abort();
  const long minutes = std::strtol(f.MinutesLine.c_str(), nullptr, 10);
  if (minutes < 0 || minutes > 32767 || std::to_string(minutes) != f.MinutesLine) std::abort();
  if (f.PortLine != "COM0" && f.PortLine != "COM1") std::abort();
  if (f.SocketHandle && *f.SocketHandle < 0) std::abort();
  return 0;
}
