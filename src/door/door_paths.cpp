/*
 * Scans every argument without stopping at a match, so a later drop directory replaces an earlier
 * one.
 */
#include "door/door_paths.h"

#include "common/common_unit.h"
#include "common/string_utils.h"
#include "door/door_state.h"

namespace door {

using common::UpperCase;

std::optional<std::string> DropParameter(const std::vector<std::string>& args) {
  std::optional<std::string> drop;
  for (const std::string& arg : args) {
    if (arg.size() < 3 || (arg[0] != '/' && arg[0] != '-')) continue;
    std::string upper = UpperCase(arg);
    if (upper.compare(1, 2, "D:") != 0) continue;
    // A bare "/D:" gives an empty string, not none.
    drop = upper.substr(3);
  }
  return drop;
}

}  // namespace door
