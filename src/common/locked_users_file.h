#pragma once
// NoNote.cfg, the locked-users file, as BrimSet writes it: made with all 23 slots empty when it
// is missing, each slot written back as a whole record, a short file written out whole first so
// that the door accepts it afterwards. BrimSet's editor and the door's sysop lock-out share it.
#include <array>
#include <cstdint>
#include <string>

#include "common/record_file.h"
#include "formats/locked_user_record.h"

namespace common {

using LockedSlots = std::array<formats::LockedUserRecord, formats::kLockedUserSlots>;

// Makes the file with its 23 empty slots when it does not exist.
void CreateLockedUsersFile(RecordFile& file);
// Every slot; those a short file does not hold whole read as empty.
LockedSlots ReadLockedSlots(const RecordFile& file);
// Writes slot k (from 1) back.
void StoreLockedSlot(RecordFile& file, const LockedSlots& slots, int k);

// Bars a caller from entering notes: the name goes into the first free slot of the file at
// path (made when missing), unless a slot names the caller already (the case of the letters a
// to z aside). Returns the slot that names the caller, or 0 when all 23 are taken.
int LockOutCaller(const std::string& path, const std::string& name);

}  // namespace common
