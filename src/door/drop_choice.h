#pragma once
// Which drop file the door starts from, and how it reaches the caller.
//
// A drop parameter that names a file reads that file: by its name when that is one of the names
// below or BBSDEV.DRP, else by what it holds. Otherwise the BBSDEV.DRP that the environment
// variable BBSDEV_DRP names by its absolute path, when it is set. Otherwise, in the drop
// directory: DORINFO1.DEF, or the only DORINFOx.DEF there; otherwise DOOR32.SYS; otherwise
// DOOR.SYS (names matched whatever their letter case).
#include <optional>
#include <string>
#include <vector>

#include "door/door_link.h"
#include "door/drop_files.h"
#include "platform/link/link_spec.h"

namespace door {

enum class DropFormat { kDorinfo, kDoor32, kDoorSys, kBbsdev };

// "DORINFO1.DEF", "DOOR32.SYS", "DOOR.SYS", "BBSDEV.DRP".
const char* DropFormatName(DropFormat format);

struct DropChoice {
  std::string path;                  // the drop file; empty when there is none
  std::optional<DropFormat> format;  // none: the file is of no format the door reads
  bool fromEnvironment = false;      // the BBSDEV.DRP that BBSDEV_DRP names
};

// The drop file in dropDir, or the file named, and its format.
DropChoice ChooseDropFile(const std::string& dropDir, const std::optional<std::string>& named);

struct CallerChoice {
  std::string dropDir;  // upper-cased, empty or ending in a separator
  DropChoice file;
  // Why the door cannot start from it, one message line each for the sysop; empty when it can.
  std::vector<std::string> refusal;
  DropFields fields;  // the caller, when the file was read
  CallerLink link;    // when the file was read
};

// Everything the door takes from its command-line parameters and the drop file before it
// serves the caller: the drop directory, the file and its format, the caller's fields and the
// link (given: the sysop's --link). Reads the drop file and opens nothing else. A number line
// that holds no number is the run-time error of a bad number, as the door reports it.
CallerChoice ChooseCaller(const std::vector<std::string>& args,
                          const std::optional<plat::LinkSpec>& given);

}  // namespace door
