#pragma once
// The caller's character set, as the sysop chooses it with --charset=cp437|utf8|board|auto.
//
// The door, its files and its screens are code page 437 throughout; a caller on a UTF-8
// terminal gets every byte translated in the link, on the way out and on the way in, and
// nothing above the link knows. cp437 is the default: the bytes on the line are the door's own.
// auto asks a telnet client which set it speaks and takes cp437 when the link cannot ask or the
// client does not say. board is for a board that translates the door's output for a UTF-8
// caller itself but passes the caller's keys on untouched: the output is the door's own bytes and
// the typing is read as UTF-8 or CP437, character by character (board_typing.h).
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class CallerCharset { kCp437, kUtf8, kAuto, kBoard };

// "cp437", "utf8" (or "utf-8"), "board", "auto", in any letter case; nothing for anything else.
std::optional<CallerCharset> ParseCallerCharset(std::string_view text);
// "CP437", "UTF-8", "board", "auto": as the sysop reads it on the local screen.
std::string CallerCharsetName(CallerCharset charset);
// True when the name of a character set or a locale ("en_US.UTF-8", "utf8") says UTF-8.
bool NamesUtf8(std::string_view name);
// True when the name of a character set says code page 437 ("IBM437", "cp437", "437").
bool NamesCp437(std::string_view name);

}  // namespace plat
