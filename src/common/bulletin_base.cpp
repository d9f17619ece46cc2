#include "common/bulletin_base.h"

#include "common/common_unit.h"

namespace common {

std::string BulletinBaseOf(const std::string& bulletinFile) {
  // Taken whole: a full path on Linux is often longer than a DOS name, and a cut one writes the
  // bulletins where the board never shows them.
  bool hasExtension = bulletinFile.substr(0, 8).find('.') != std::string::npos;
  return bulletinFile.empty() || hasExtension ? ProgramName : bulletinFile;
}

}  // namespace common
