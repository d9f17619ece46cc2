#pragma once
// Where the bulletin files are written, for the door's saves and BrimSet's republishing alike:
// the base name + ".ans" and ".asc", relative to the program's current directory when it holds
// no directory part.
#include <string>

namespace common {

// The base name of the bulletin files from the configuration's BulletinFile: all of it, or the
// product name when that is empty or has a "." among its first 8 characters.
std::string BulletinBaseOf(const std::string& bulletinFile);

}  // namespace common
