#include "door/door_paths.h"

#include "common/common_unit.h"
#include "common/string_utils.h"
#include "door/door_state.h"

std::string BulletinBaseOf(const std::string& bulletinFile) {
  // Taken whole: a full path on Linux is often longer than a DOS name, and a cut one writes the
  // bulletins where the board never shows them.
  bool hasExtension = bulletinFile.substr(0, 8).find('.') != std::string::npos;
  return bulletinFile.empty() || hasExtension ? ProgramName : bulletinFile;
}

std::optional<std::string> DropParameter(const std::vector<std::string>& args) {
  std::optional<std::string> drop;
  for (const std::string& arg : args) {
    if (arg.size() < 3 || (arg[0] != '/' && arg[0] != '-')) continue;
    std::string upper = UpperCase(arg);
    if (upper.compare(1, 2, "D:") != 0) continue;
    drop = upper.substr(3);
  }
  return drop;
}
