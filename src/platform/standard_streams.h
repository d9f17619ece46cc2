#pragma once
// Text a program gives on its standard output (the answer of a command run from a script) or
// standard error (why it refused), whole and as it stands: UTF-8 lines, no screen in between.
#include <string_view>

namespace plat {

// Writes all of text to the descriptor: through interrupted writes, and waiting for room on one
// left non-blocking. False when it could not be written whole (a reader that went away, a full
// disk).
bool WriteWhole(int fd, std::string_view text);
// The same on the standard output and error streams.
bool WriteStandardOutput(std::string_view text);
bool WriteStandardError(std::string_view text);

}  // namespace plat
