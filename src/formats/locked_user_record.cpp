/*
 * Converts one locked-user slot to and from bytes, and builds a new file by encoding a single
 * empty slot and repeating it. Slots have no number of their own, so position in the file alone
 * tells them apart.
 */
#include "formats/locked_user_record.h"

namespace formats {

using namespace record_bytes;
namespace L = locked_user_layout;

LockedUserRecord LockedUserRecord::FromBytes(const LockedUserBytes& bytes) {
  LockedUserRecord r;
  r.raw = bytes;
  ReadFields(locked_user_fields::kFields, bytes.data(), r);
  return r;
}

LockedUserBytes LockedUserRecord::ToBytes() const {
  LockedUserBytes out = raw;
  WriteFields(locked_user_fields::kFields, *this, out.data());
  return out;
}

LockedUserRecord NewLockedUserRecord(std::string_view programName,
                                     std::string_view programVersion) {
  std::string banner(programName);
  banner.append(" v").append(programVersion).append(" Locked User File - Edit With BrimSet");
  LockedUserRecord r;
  // LockedName stays empty and raw is zero, so the 256 bytes after the stop byte are written as
  // zeros.
  r.FileBanner = PadBanner(banner, L::FileBanner.size);
  r.BannerStop = kBannerStopByte;
  return r;
}

std::vector<uint8_t> NewLockedUsersFile(std::string_view programName,
                                        std::string_view programVersion) {
  LockedUserBytes one = NewLockedUserRecord(programName, programVersion).ToBytes();
  std::vector<uint8_t> file;
  // Reserving the full 7751 bytes up front spares the loop any reallocation.
  file.reserve(kLockedUsersFileSize);
  for (std::size_t i = 0; i < kLockedUserSlots; ++i)
    file.insert(file.end(), one.begin(), one.end());
  return file;
}

}  // namespace formats
