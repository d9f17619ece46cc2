// A drop file named on the command line as any BBS package, or anybody, may leave it: the first
// byte picks its name (DOOR32.SYS, DOOR.SYS, DORINFO1.DEF, BBSDEV.DRP or a name of no format,
// which is known by its lines), the rest is the file. The door either refuses it with its
// lines, or reports a number line that holds no number, or gives fields cut to their sizes and
// a link it can serve.
#include <cstdlib>

#include "door/door_state.h"
#include "door/drop_choice.h"
#include "platform/dos/errors.h"
#include "scratch_dir.h"

using door::CallerChoice;
using door::ChooseCaller;
using door::DropFields;
using door::kBbsAliasLen;
using door::kDoorNameLen;
using door::kDropLineBytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kNames[] = {"DOOR32.SYS", "door.sys", "DORINFO1.DEF", "caller.txt",
                                       "BBSDEV.DRP"};
  ScratchDir& dir = ScratchDir::Get();
  const std::string path = dir.Put(kNames[data[0] % 5], data + 1, size - 1);
  CallerChoice c;
  try {
    c = ChooseCaller({"/D:" + path}, std::nullopt);
  } catch (const plat::RunError& e) {
    if (e.code() != 106) std::abort();
    return 0;
  }
  if (!c.refusal.empty()) return 0;
  if (!c.file.format) std::abort();  // a file of no format is always refused
  const DropFields& f = c.fields;
  if (f.PortLine.size() > 35 || f.RateLine.size() > 35 || f.FirstName.size() > kDoorNameLen ||
      f.LastName.size() > kDoorNameLen || f.Location.size() > kDoorNameLen ||
      f.MinutesLine.size() > kDropLineBytes || (f.Alias && f.Alias->size() > kBbsAliasLen))
    std::abort();
  // Only a descriptor that is a connected socket of the process is ever served.
  if (c.link.fromDropFile != (c.link.served.kind == plat::LinkKind::kTelnet)) std::abort();
  return 0;
}
