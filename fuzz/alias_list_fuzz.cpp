// alias.Cfg as a sysop's editor may leave it: one entry or more, never more than 100, none
// longer than 35 characters, whatever the lines hold.
#include <cstdlib>

#include "door/door_lists.h"
#include "door/door_state.h"
#include "scratch_dir.h"

using door::kAliasEntryLen;
using door::kMaxAliasEntries;
using door::ReadAliasList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = ScratchDir::Get().Put("alias.Cfg", data, size);
  const std::vector<std::string> list = ReadAliasList(path);
  if (list.empty() || list.size() > kMaxAliasEntries) std::abort();
  for (const std::string& entry : list)
    if (entry.size() > kAliasEntryLen) std::abort();
  return 0;
}
