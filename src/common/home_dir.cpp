#include "common/home_dir.h"

#include "common/string_utils.h"

namespace common {

std::string WithSeparator(const std::string& path) {
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path;
  return path + (path.find('\\') != std::string::npos ? "\\" : "/");
}

std::string HomeDirFrom(const std::optional<std::string>& quvel) {
  if (!quvel || quvel->empty()) return "";
  // Taken whole: a Linux path is often longer than a DOS string holds, and a cut one names
  // another directory.
  return UpperCase(WithSeparator(*quvel));
}

}  // namespace common
