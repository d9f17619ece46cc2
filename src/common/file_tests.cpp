#include "common/file_tests.h"

#include <limits>

#include "platform/dos/dos.h"
#include "platform/dos/dos_file.h"
#include "platform/platform.h"

namespace common {

bool FileExists(const std::string& path) { return plat::Pc().dos().FileExists(path); }

int32_t FileSizeOf(const std::string& path, FileUse use) {
  if (!FileExists(path)) return -1;
  plat::DosFile file(
      plat::Pc().dos(), path,
      use == FileUse::kReadOnly ? plat::DosFile::Mode::kReadOnly : plat::DosFile::Mode::kReadWrite);
  int64_t size = file.Size();
  file.Close();
  // The size is a 32-bit number; a file beyond it reports the largest one rather than wrapping
  // to a negative size that would read as "missing".
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(size > kMax ? kMax : size);
}

}  // namespace common
