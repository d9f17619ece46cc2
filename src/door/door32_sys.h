#pragma once
// DOOR32.SYS: a text file of 11 lines (CR LF or LF line ends; lines after the 11th are ignored):
//    1 comm type: 0 local, 1 serial, 2 telnet    7 caller's alias
//    2 comm or socket handle (-1: none)          8 security level
//    3 rate                                      9 minutes left
//    4 BBS software name and version            10 emulation: 0 ASCII, 1 ANSI, 2 AVATAR, 3 RIP,
//    5 user record number                          4 MaxGraphics
//    6 caller's real name                       11 node number
// The packages do not agree on lines 1 and 2: WWIV writes comm type 0 for every caller with the
// socket on line 2, Synchronet 0 and -1 for a door on standard I/O whoever calls, Mystic 2 and 0,
// ENiGMA 2 and -1. WWIV's line 9 holds seconds. The BBS and sysop names are not in the file.
#include <optional>
#include <string>

#include "door/drop_files.h"

namespace door {

constexpr int kDoor32Lines = 11;

// The fields of a DOOR32.SYS in DORINFO1.DEF's form; LinesFound tells whether all 11 lines were
// there. The real name is split into first and last name; the port is COM0 (local mode) only
// for comm type 0 with handle 0, what a package writes for a logon at its console, and COM1
// otherwise. A handle of 0 or more is the SocketHandle. None when the file is missing or is not a
// regular file.
std::optional<DropFields> ReadDoor32(const std::string& path);

}  // namespace door
