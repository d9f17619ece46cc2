#include "common/locked_users_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/common_unit.h"
#include "formats/locked_user_record.h"
#include "sim/sim_platform.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace common {

using formats::kLockedUserRecordSize;
using formats::kLockedUsersFileSize;
using formats::NewLockedUsersFile;

namespace {

// The name of slot k (from 1) of the file's bytes.
std::string SlotName(const std::string& file, int k) {
  const std::size_t at = static_cast<std::size_t>(k - 1) * kLockedUserRecordSize + 81;
  return file.substr(at + 1, static_cast<uint8_t>(file[at]));
}

// The door's lock-out writes as BrimSet writes: a missing file made with its 23 banners, the
// name in the first free slot, a name there already left as it is, a short file written whole,
// a full one left alone.
TEST(LockOutCaller, TheNameGoesIntoTheFirstFreeSlotOnce) {
  sim::SimPlatform pc;
  InitCommonUnit();
  TempDir dir("locked_users_test.");
  const std::string path = dir.Path() + "/NoNote.Cfg";

  EXPECT_EQ(LockOutCaller(path, "Jane Doe"), 1);
  std::string file = FileBytes(path);
  ASSERT_EQ(file.size(), kLockedUsersFileSize);
  std::vector<uint8_t> fresh = NewLockedUsersFile(ProgramName, ProgramVersion);
  EXPECT_EQ(file.substr(0, 81), std::string(fresh.begin(), fresh.begin() + 81));
  EXPECT_EQ(SlotName(file, 1), "Jane Doe");
  EXPECT_EQ(file.substr(kLockedUserRecordSize), std::string(fresh.begin() + 337, fresh.end()));

  EXPECT_EQ(LockOutCaller(path, "JANE DOE"), 1);  // the case of the letters aside
  EXPECT_EQ(LockOutCaller(path, "Ann Other"), 2);
  EXPECT_EQ(SlotName(FileBytes(path), 2), "Ann Other");

  // A short file (two records) is written out whole, the slots it lacked empty.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      << file.substr(0, 2 * kLockedUserRecordSize);
  EXPECT_EQ(LockOutCaller(path, "Ann Other"), 2);
  file = FileBytes(path);
  ASSERT_EQ(file.size(), kLockedUsersFileSize);
  EXPECT_EQ(SlotName(file, 1), "Jane Doe");
  EXPECT_EQ(SlotName(file, 2), "Ann Other");
  EXPECT_EQ(SlotName(file, 3), "");

  for (int k = 3; k <= 23; ++k) EXPECT_EQ(LockOutCaller(path, "Caller " + std::to_string(k)), k);
  const std::string full = FileBytes(path);
  EXPECT_EQ(LockOutCaller(path, "One Too Many"), 0);
  EXPECT_EQ(FileBytes(path), full);
}

}  // namespace

}  // namespace common
