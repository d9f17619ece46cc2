#include "door/door_lists.h"

#include "common/string_utils.h"
#include "door/door_state.h"
#include "formats/locked_user_record.h"
#include "platform/platform.h"

std::vector<std::string> ReadAliasList(const std::string& path) {
  std::vector<std::string> lines = plat::ReadTextLines(plat::Pc().dos(), path);
  if (lines.empty()) lines.emplace_back();
  if (lines.size() > kMaxAliasEntries) lines.resize(kMaxAliasEntries);
  for (std::string& line : lines) line = line.substr(0, kAliasEntryLen);
  return lines;
}

bool IsLockedUser(const std::string& path, const std::string& fullName) {
  plat::DosFile file(plat::Pc().dos(), path, plat::DosFile::Mode::kReadOnly);
  std::string caller = UpperCase(fullName);
  bool locked = false;
  LockedUserBytes bytes;
  for (std::size_t slot = 0; slot < kLockedUserSlots; ++slot) {
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) break;
    if (UpperCase(LockedUserRecord::FromBytes(bytes).LockedName) == caller) locked = true;
  }
  file.Close();
  return locked;
}
