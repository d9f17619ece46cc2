/*
 * Fills a 0.50 image by hand at literal offsets, then checks the decoded fields and the image
 * written back.
 */
#include "formats/legacy_config_record.h"

#include <gtest/gtest.h>

namespace formats {

namespace {

TEST(LegacyConfigRecord, FieldsComeFromTheirOffsets) {
  LegacyConfigBytes b{};
  b[80] = 0x1A;
  b[81] = 6;
  std::copy_n("MyBBS!", 6, &b[82]);
  b[142] = 3;
  std::copy_n("Bob", 3, &b[143]);
  b[325] = 255;  // damaged: more than the 10 characters the field holds
  b[336] = 2;
  std::copy_n("Hi", 2, &b[337]);
  b[407] = 1;
  // A toggle is carried as a plain byte: 7 must come back as 7, not as 1.
  b[416] = 7;
  b[417] = 4;
  b[425] = 13;
  b[426] = 0x55;
  std::copy_n("\xC9\xBB\xC8\xBC\xCD\xBA", 6, &b[427]);
  // Low byte first, so 34h then 12h reads as 1234h.
  b[433] = 0x34;
  b[434] = 0x12;
  LegacyConfigRecord r = LegacyConfigRecord::FromBytes(b);
  EXPECT_EQ(r.BannerStop, 0x1A);
  EXPECT_EQ(r.BbsName, "MyBBS!");
  EXPECT_EQ(r.SysopName, "Bob");
  EXPECT_EQ(r.CrString.size(), 10u);
  EXPECT_EQ(r.HeaderText, "Hi");
  EXPECT_EQ(r.PickAlias, 1);
  EXPECT_EQ(r.UseEnterPrompt, 7);
  EXPECT_EQ(r.ColorLinesDark, 4);
  EXPECT_EQ(r.ColorBlocks, 13);
  EXPECT_EQ(r.Reserved, 0x55);
  EXPECT_EQ(r.LineType, "\xC9\xBB\xC8\xBC\xCD\xBA");
  EXPECT_EQ(r.SysopSecurity, 0x1234);
  LegacyConfigBytes back = r.ToBytes();
  EXPECT_EQ(back[325], 10) << "a rewrite stores the length that was read";
  // The repaired length is the one expected difference; putting 255 back lets the whole image be
  // compared.
  back[325] = 255;
  EXPECT_EQ(back, b);
}

}  // namespace

}  // namespace formats
