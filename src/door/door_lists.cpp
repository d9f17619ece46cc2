/*
 * Reads the sysop's two lists from the disk at each call and keeps nothing in between, so an
 * edited file counts from the next call on. The alias list is text, read by lines; the locked
 * users are fixed-size binary slots, decoded one by one and compared with the caller.
 */
#include "door/door_lists.h"

#include <algorithm>
#include <array>

#include "common/string_utils.h"
#include "door/door_state.h"
#include "formats/locked_user_record.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/platform.h"

namespace door {

using formats::kLockedUsersFileSize;
using formats::LockedUserBytes;
using formats::LockedUserRecord;

using common::UpperCase;

std::vector<std::string> ReadAliasList(const std::string& path) {
  std::vector<std::string> lines =
      plat::ReadTextLines(plat::Pc().dos(), path, kMaxAliasEntries, kAliasEntryLen)
          .value_or(std::vector<std::string>{});
  // A missing file ends up like an empty one, and the list always has a first entry.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::vector<std::string> ReadLockedNames(const std::string& path) {
  // The whole file in one read; only the slots it holds whole are looked at.
  std::array<uint8_t, kLockedUsersFileSize> all;
  plat::DosFile file(plat::Pc().dos(), path, plat::DosFile::Mode::kReadOnly);
  const std::size_t got = file.Read(all.data(), all.size());
  file.Close();
  std::vector<std::string> names;
  LockedUserBytes bytes;
  // Stops before a slot cut short: with slots of 10 bytes and 25 read, those at 0 and 10 count.
  for (std::size_t at = 0; at + bytes.size() <= got; at += bytes.size()) {
    std::copy_n(all.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), bytes.begin());
    names.push_back(LockedUserRecord::FromBytes(bytes).LockedName);
  }
  return names;
}

bool IsLockedUser(const std::string& path, const std::string& fullName) {
  const std::string caller = UpperCase(fullName);
  bool locked = false;
  for (const std::string& name : ReadLockedNames(path))
    if (UpperCase(name) == caller) locked = true;
  return locked;
}

}  // namespace door
