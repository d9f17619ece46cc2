#pragma once
// NoNote.cfg: exactly 23 records of 337 bytes (7751 bytes), no header. Every record carries the
// banner, and every record, the first included, is a name slot: slot k is record k - 1.
//
//   off size  field        type
//     0   80  FileBanner   80 characters, no length byte:
//                          "<name> v<version> Locked User File - Edit With BrimSet", blank-padded
//    80    1  BannerStop   0x1A, so that typing the file shows one banner and stops
//    81  256  LockedName   string 255 (length byte + 255 characters); empty = free slot
//
// A record read from a file keeps its bytes in `raw`; ToBytes() writes the fields over them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/record_bytes.h"
#include "formats/record_fields.h"

namespace formats {

inline constexpr std::size_t kLockedUserRecordSize = 337;
inline constexpr std::size_t kLockedUserSlots = 23;
inline constexpr std::size_t kLockedUsersFileSize = kLockedUserRecordSize * kLockedUserSlots;
static_assert(kLockedUsersFileSize == 7751);
using LockedUserBytes = std::array<uint8_t, kLockedUserRecordSize>;

namespace locked_user_layout {
inline constexpr RecordField FileBanner{0, 80};
inline constexpr RecordField BannerStop{80, 1};
inline constexpr RecordField LockedName{81, 256};
}  // namespace locked_user_layout

struct LockedUserRecord {
  std::string FileBanner;  // 80 characters
  uint8_t BannerStop = 0;
  std::string LockedName;  // 255

  LockedUserBytes raw{};

  static LockedUserRecord FromBytes(const LockedUserBytes& bytes);
  LockedUserBytes ToBytes() const;
};

// The one list of the record's fields: FromBytes and ToBytes go through it.
namespace locked_user_fields {
namespace L = locked_user_layout;
inline constexpr std::array<FieldOf<LockedUserRecord>, 3> kFields{
    {BannerField(L::FileBanner, &LockedUserRecord::FileBanner),
     ByteField(L::BannerStop, &LockedUserRecord::BannerStop),
     StringField(L::LockedName, &LockedUserRecord::LockedName)}};
static_assert(FieldsFill(kFields, kLockedUserRecordSize),
              "LockedUserRecord fields must fill 337 bytes");
}  // namespace locked_user_fields

// The record every slot of a new NoNote.cfg holds: the banner, 0x1A and an empty name.
LockedUserRecord NewLockedUserRecord(std::string_view programName, std::string_view programVersion);
// The whole content of a new NoNote.cfg: that record 23 times.
std::vector<uint8_t> NewLockedUsersFile(std::string_view programName,
                                        std::string_view programVersion);

}  // namespace formats
