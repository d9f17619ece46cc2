#pragma once
// DOOR.SYS, the 52-line form (CR LF or LF line ends). The door reads these lines of it:
//    1 port: "COM0:" for a caller at the console, "COM1:" ... (WWIV writes no colon)
//    2 rate                       15 security level
//   10 caller's full name         19 minutes left
//   11 caller's location          20 graphics: "GR" ANSI, "NG" none, "7E" 7-bit text
//   36 caller's alias (a file of fewer lines has none)
// The other lines (phone numbers, dates, paths, the sysop's name on line 35) are not used; some
// of them hold blanks only.
#include <optional>
#include <string>

#include "door/drop_files.h"

namespace door {

// The door needs the lines up to the graphics line.
constexpr int kDoorSysLines = 20;

// The fields of a DOOR.SYS in DORINFO1.DEF's form; LinesFound tells whether the first 20 lines
// were there. The full name is split into first and last name; graphics "GR" is ANSI and every
// other text plain. None when the file is missing or is not a regular file.
std::optional<DropFields> ReadDoorSys(const std::string& path);

}  // namespace door
