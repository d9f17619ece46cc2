// DORINFO1.DEF as any BBS package, or anybody, may leave it: lines of any length, NUL and 0xFF
// bytes, no line ends, numbers of any size. The reader either refuses a number line with the
// run-time error of a bad number, or gives fields cut to their sizes; the derived values stay
// in their ranges.
#include <cstdlib>

#include "door/door_state.h"
#include "door/drop_files.h"
#include "platform/dos/errors.h"
#include "scratch_dir.h"

using door::DropFields;
using door::JoinFullName;
using door::kDoorNameLen;
using door::kDorinfoLines;
using door::NormaliseLocation;
using door::NormaliseName;
using door::PortFromLine;
using door::RateFromLine;
using door::ReadDorinfo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ScratchDir& dir = ScratchDir::Get();
  const std::string path = dir.Put("DORINFO1.DEF", data, size);
  DropFields f;
  try {
    std::optional<DropFields> read = ReadDorinfo(path);
    if (!read) std::abort();  // a regular file is always read
    f = std::move(*read);
  } catch (const plat::RunError& e) {
    if (e.code() != 106) std::abort();
    return 0;
  }
  if (f.PortLine.size() > 35 || f.RateLine.size() > 35 || f.FirstName.size() > kDoorNameLen ||
      f.LastName.size() > kDoorNameLen || f.Location.size() > kDoorNameLen ||
      f.MinutesLine.size() > 80)
    std::abort();
  if (f.LinesFound < kDorinfoLines) return 0;
  (void)PortFromLine(f.PortLine);
  (void)RateFromLine(f.RateLine);
  const std::string first = NormaliseName(f.FirstName), last = NormaliseName(f.LastName);
  if (first.size() != f.FirstName.size() ||
      NormaliseLocation(f.Location).size() != f.Location.size())
    std::abort();
  if (JoinFullName(first, last).size() > kDoorNameLen) std::abort();
  return 0;
}
