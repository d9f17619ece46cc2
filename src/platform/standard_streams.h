#pragma once
// Text a program gives on its standard output (the answer of a command run from a script) or
// standard error (why it refused), whole and as it stands: UTF-8 lines, no screen in between.
#include <string_view>

namespace plat {

// False when the text could not be written whole (a reader that went away, a full disk).
bool WriteStandardOutput(std::string_view text);
bool WriteStandardError(std::string_view text);

}  // namespace plat
