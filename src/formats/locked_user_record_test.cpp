/*
 * Checks the layout of a new locked-user file and the limits of a stored name.
 */
#include "formats/locked_user_record.h"

#include <gtest/gtest.h>

namespace formats {

namespace {

TEST(LockedUserRecord, NewFileHas23IdenticalEmptySlots) {
  std::vector<uint8_t> file = NewLockedUsersFile("Brimlet", "0.60");
  ASSERT_EQ(file.size(), 7751u);
  std::string banner(reinterpret_cast<const char*>(file.data()), 80);
  // The text is 50 characters long, so 30 blanks fill the field to 80.
  EXPECT_EQ(banner, "Brimlet v0.60 Locked User File - Edit With BrimSet" + std::string(30, ' '));
  for (std::size_t slot = 0; slot < 23; ++slot) {
    const uint8_t* rec = file.data() + slot * 337;
    // Slot 0 is compared with itself here; its content is checked by the lines around the loop.
    EXPECT_TRUE(std::equal(rec, rec + 337, file.data())) << "slot " << slot;
  }
  EXPECT_EQ(file[80], 0x1A);
  for (std::size_t i = 81; i < 337; ++i) ASSERT_EQ(file[i], 0);
}

TEST(LockedUserRecord, NameRoundTripAndOverlongLengthByte) {
  LockedUserRecord r = NewLockedUserRecord("Brimlet", "0.60");
  r.LockedName = "John Doe";
  LockedUserBytes b = r.ToBytes();
  EXPECT_EQ(b[81], 8);
  EXPECT_EQ(LockedUserRecord::FromBytes(b).LockedName, "John Doe");

  // 255 is the most a one-byte length can express, so 45 characters are dropped.
  r.LockedName = std::string(300, 'x');
  EXPECT_EQ(LockedUserRecord::FromBytes(r.ToBytes()).LockedName.size(), 255u);
}

}  // namespace

}  // namespace formats
