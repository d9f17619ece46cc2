#pragma once
// BrimSet's texts meet the Linux world's UTF-8 where a sysop types a value on the command line
// or reads one on the standard output, and where a folder's name is shown on the screen; inside,
// every text is code page 437.
#include <optional>
#include <string>
#include <string_view>

namespace brimset {

// Every byte as the character the PC screen shows for it (the control bytes as their glyphs,
// so a Ctrl-A is "☺"), in UTF-8.
std::string Cp437AsUtf8(std::string_view cp437);
// UTF-8 text as CP437: ASCII, controls included, is itself and every other character becomes
// the byte that shows it. None when the text is not well-formed UTF-8 or holds a character the
// code page lacks.
std::optional<std::string> Utf8AsCp437(std::string_view utf8);
// The same for text that is only shown: what cannot be taken becomes "?".
std::string Utf8ShownAsCp437(std::string_view utf8);
// A stored note line without its colour sequences (ESC "[" ... and the final letter), as the
// plain bulletin shows it.
std::string WithoutAnsiSequences(std::string_view line);

}  // namespace brimset
