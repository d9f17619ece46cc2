#pragma once
// The two lists the sysop keeps for the door in its home directory: alias.Cfg, the words a
// picked alias must not contain, and NoNote.Cfg, the callers barred from entering notes.
#include <string>
#include <vector>

namespace door {

// The entries of an alias.Cfg: each line's first 35 characters, at most 100 lines; an empty
// file gives one empty entry.
std::vector<std::string> ReadAliasList(const std::string& path);

// The names of the slots of a locked-users file (already known to be 7751 bytes), empty for a
// free slot; only the slots the file holds whole.
std::vector<std::string> ReadLockedNames(const std::string& path);

// True when a locked-users file (already known to be 7751 bytes) names the caller: a name
// compared without regard to the case of the letters a to z.
bool IsLockedUser(const std::string& path, const std::string& fullName);

}  // namespace door
