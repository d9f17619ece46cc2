#pragma once
// The home directory of the door's own files, as the door and BrimSet both find it: the folder
// named by --home, else by the environment variable QUVEL, else the current directory. It is
// kept upper-cased and ending in a separator; DOS-style paths ("C:\RA\NODE1") get "\", any other
// path gets "/".
#include <optional>
#include <string>

namespace common {

// path with a separator at its end: unchanged when its last character is "\" or "/";
// otherwise "\" when it holds a "\" anywhere, else "/". An empty path gives "/".
std::string WithSeparator(const std::string& path);

// The home directory from the value of QUVEL: empty when unset or empty; otherwise the whole
// value, upper-cased, ending in a separator.
std::string HomeDirFrom(const std::optional<std::string>& quvel);

}  // namespace common
