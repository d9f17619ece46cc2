/*
 * Reads and updates the table of locked-out callers. LockOutCaller makes the file if needed, loads
 * every slot into memory, looks for the name, and stores just the slot it fills. Slot numbers
 * passed around count from 1, array indexes and record numbers from 0.
 */
#include "common/locked_users_file.h"

#include <algorithm>
#include <vector>

#include "common/common_unit.h"
#include "common/string_utils.h"

namespace common {

using formats::kLockedUserRecordSize;
using formats::kLockedUsersFileSize;
using formats::kLockedUserSlots;
using formats::LockedUserBytes;
using formats::LockedUserRecord;
using formats::NewLockedUserRecord;
using formats::NewLockedUsersFile;

namespace {
constexpr int kSlots = static_cast<int>(kLockedUserSlots);
}

void CreateLockedUsersFile(RecordFile& file) {
  if (file.Exists()) return;
  std::vector<uint8_t> fresh = NewLockedUsersFile(ProgramName, ProgramVersion);
  file.Replace(fresh.data(), fresh.size());
}

LockedSlots ReadLockedSlots(const RecordFile& file) {
  // The whole file in one read. A short file is never read past its end.
  std::vector<uint8_t> all(kLockedUsersFileSize);
  const int64_t held = file.ReadFirst(kSlots, all.data());
  LockedSlots slots;
  for (int i = 0; i < kSlots; ++i) {
    if (i >= held) {
      slots[i] = NewLockedUserRecord(ProgramName, ProgramVersion);
      continue;
    }
    LockedUserBytes bytes;
    std::copy_n(all.begin() + static_cast<std::ptrdiff_t>(i) * kLockedUserRecordSize, bytes.size(),
                bytes.begin());
    slots[i] = LockedUserRecord::FromBytes(bytes);
  }
  return slots;
}

void StoreLockedSlot(RecordFile& file, const LockedSlots& slots, int k) {
  // Writing one record would leave a short file short. With two records held and k = 3, all 23
  // slots go out instead, so the array must already contain the change.
  if (file.Count() < kSlots) {
    std::vector<uint8_t> all;
    all.reserve(kLockedUsersFileSize);
    for (const LockedUserRecord& r : slots) {
      LockedUserBytes b = r.ToBytes();
      all.insert(all.end(), b.begin(), b.end());
    }
    file.Replace(all.data(), all.size());
    return;
  }
  WriteRecord(file, k - 1, slots[k - 1]);
}

int LockOutCaller(const std::string& path, const std::string& name) {
  RecordFile file = RecordFileOf<LockedUserRecord>(path);
  CreateLockedUsersFile(file);
  LockedSlots slots = ReadLockedSlots(file);
  const std::string caller = UpperCase(name);
  // All slots are searched for the name before a free one is taken; otherwise a caller named in
  // slot 5 would be entered again in an empty slot 2.
  for (int k = 1; k <= kSlots; ++k)
    if (UpperCase(slots[k - 1].LockedName) == caller) return k;
  for (int k = 1; k <= kSlots; ++k) {
    if (!slots[k - 1].LockedName.empty()) continue;
    slots[k - 1].LockedName = name;
    StoreLockedSlot(file, slots, k);
    return k;
  }
  return 0;
}

}  // namespace common
