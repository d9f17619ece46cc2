#include "cfgutil/ra_import.h"

#include <vector>

#include "common/file_tests.h"
#include "platform/dos/dos_file.h"
#include "platform/platform.h"

namespace brimset {

using formats::ConfigRecord;

using common::FileExists;
using common::FileSizeOf;
using common::FileUse;

namespace {

constexpr std::size_t kKept = 60;

std::string Cut(std::string text) {
  if (text.size() > kKept) text.resize(kKept);
  return text;
}

// A length-prefixed string at the offset; the length byte is never trusted past the record.
std::string StringAt(const std::vector<uint8_t>& rec, std::size_t offset) {
  if (offset >= rec.size()) return {};
  std::size_t len = std::min<std::size_t>(rec[offset], rec.size() - offset - 1);
  return std::string(rec.begin() + offset + 1, rec.begin() + offset + 1 + len);
}

// The directory with a separator after it, unless it already ends in one ("\" or "/"): "/" for
// a Linux path (one that holds "/" but no "\"), "\" for any other, so "C:\RA" gives "C:\RA\",
// "/srv/ra" gives "/srv/ra/" and an empty text gives "\", the root. Kept to this file under a
// name of its own: the door's WithSeparator gives "/" to a path without any separator.
std::string DirWithSeparator(const std::string& path) {
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path;
  bool linuxPath = path.find('/') != std::string::npos && path.find('\\') == std::string::npos;
  return path + (linuxPath ? '/' : '\\');
}

}  // namespace

void ImportRemoteAccess(ConfigRecord& config) {
  std::optional<std::string> ra = plat::Pc().dos().GetEnv("RA");
  if (!ra || ra->empty()) return;
  std::string fileName = DirWithSeparator(*ra) + "Config.Ra";
  if (!FileExists(fileName)) return;
  if (FileSizeOf(fileName, FileUse::kReadOnly) != kRaConfigSize) return;

  std::vector<uint8_t> rec(kRaConfigSize);
  plat::DosFile file(plat::Pc().dos(), fileName, plat::DosFile::Mode::kReadOnly);
  file.ReadExact(rec.data(), rec.size());
  file.Close();

  config.BbsName = Cut(StringAt(rec, kRaBbsNameOffset));
  config.SysopName = Cut(StringAt(rec, kRaSysopNameOffset));
  std::string dir = Cut(StringAt(rec, kRaBulletinDirOffset));
  config.BulletinFile = Cut(Cut(DirWithSeparator(dir)) + "NEWS");
}

}  // namespace brimset
