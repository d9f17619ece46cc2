#pragma once
// BBSDEV.DRP, version 1.0: a text file of exactly 19 lines in UTF-8 without a byte-order mark
// (CR LF or LF line ends), whose absolute path the BBS passes in the environment variable
// BBSDEV_DRP:
//    1 format version, "1.0"                 11 when the caller must be off, RFC 3339
//    2 comm type: local, stdio, socket, ...     ("2025-01-15T15:15:00-05:00"), empty: no limit
//    3 comm parameters: the socket's          12 the caller's character set, an IANA name
//      descriptor; empty for local and stdio  13 language (BCP 47)
//    4 the caller's alias                     14 BBS software and version
//    5 a stable user key                      15 the board's name
//    6 screen width    7 screen height        16 the sysop's name
//    8 ANSI, Y or N                           17 access level: sysop, cosysop or a number
//    9 RIP, Y or N                            18 node number
//   10 CTerm version, or empty                19 a separate operator display, Y or N
// The lines the door uses are 1 to 4, 8, 11, 12 and 17: a field of these that it cannot read
// makes the whole file unusable, the door does not guess. Line 18, the node, is taken when it is
// a number (the sysop's view of the call shows it); the others are not looked at.
#include <cstdint>
#include <optional>
#include <string>

#include "door/drop_files.h"

namespace door {

constexpr int kBbsdevLines = 19;
constexpr const char* kBbsdevVersion = "1.0";
// The environment variable that names the file.
constexpr const char* kBbsdevVariable = "BBSDEV_DRP";

// The fields of a BBSDEV.DRP in DORINFO1.DEF's form, as of nowSeconds (seconds since 1970 UTC):
// the alias, in code page 437, is the caller's name (split at its first blank) and the BBS
// alias; local is COM0, every other comm type COM1, a socket's descriptor the SocketHandle, and
// a comm type the door cannot serve from the file alone is OtherLink. The minutes left run to
// line 11's time (none: the largest count the door holds); sysop and cosysop are named levels.
// A file of another version, of another number of lines or with a field the door uses that it
// cannot read has Unusable set. None when the file is missing or is not a regular file.
std::optional<DropFields> ReadBbsdev(const std::string& path, int64_t nowSeconds);

// The text of an RFC 3339 date and time ("2025-01-15T15:15:00-05:00", "...Z", with or without a
// fraction of a second) as seconds since 1970 UTC; none when it is not one.
std::optional<int64_t> Rfc3339Seconds(const std::string& text);

}  // namespace door
