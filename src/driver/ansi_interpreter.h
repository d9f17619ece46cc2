#pragma once
// The local ANSI interpreter: renders text that holds ANSI sequences on the local screen, as the
// caller's terminal would show it. It understands cursor moves (A B C D H f), clearing (J K),
// colour (m) and cursor save and restore (s u); any other sequence is collected up to the next
// of these letters. It keeps no state between texts: a sequence cut in two is not joined.
#include <cstdint>
#include <string_view>

namespace driver {

// The value of a sequence parameter: leading spaces, then decimal digits and nothing else;
// anything else counts as 0. Values too large for 32 bits stop at 2147483647.
int32_t AnsiNumber(std::string_view text);

// Writes text on the local console, acting on its sequences.
void RenderAnsiLocally(std::string_view text);

// Moves the local console's cursor n cells Up, Down, Left or Right (either case), kept on the
// 80 x 25 screen; another direction sets DriverError to ErrBadDirection. The driver's
// MoveCursor and the sequences A to D both move it so.
void MoveConsoleCursor(int n, char direction);

}  // namespace driver
