#pragma once
// The local ANSI interpreter: renders text that holds ANSI sequences on the local screen, as the
// caller's terminal would show it. It understands cursor moves (A B C D H f), clearing (J K),
// colour (m) and cursor save and restore (s u); any other sequence is collected up to the next
// of these letters. It keeps no state between texts: a sequence cut in two is not joined.
#include <cstdint>
#include <string_view>

// The value of a sequence parameter: leading spaces, then decimal digits and nothing else;
// anything else counts as 0. Values too large for 32 bits stop at 2147483647.
int32_t AnsiNumber(std::string_view text);

// Writes text on the local console, acting on its sequences.
void RenderAnsiLocally(std::string_view text);
