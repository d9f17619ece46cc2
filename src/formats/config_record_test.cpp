/*
 * Checks the configuration record against literal byte offsets, so a moved field fails here even
 * if reading and writing still agree with each other. The later tests cover cutting of long
 * values, preservation of old bytes and recognition of the border set.
 */
#include "formats/config_record.h"

#include <gtest/gtest.h>

namespace formats {

namespace {

TEST(ConfigRecord, DefaultsSitAtTheirOffsets) {
  ConfigBytes b = DefaultConfigRecord("Brimlet", "0.60", "The Author").ToBytes();
  std::string banner(reinterpret_cast<const char*>(b.data()), 80);
  std::string text = "\xFA Brimlet v0.60 - Configuration File - By The Author";
  EXPECT_EQ(banner, text + std::string(80 - text.size(), ' '));
  EXPECT_EQ(b[80], 0x1A);
  EXPECT_EQ(b[81], '*');
  EXPECT_EQ(b[82], 10);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[83]), 10), "Noname BBS");
  // The ten characters fill bytes 83 to 92, so 93 is the first one after the value.
  EXPECT_EQ(b[93], 0) << "bytes after a value built from scratch are zero";
  EXPECT_EQ(b[143], 15);
  EXPECT_EQ(b[204], 4);
  // The length byte at 265 sets how much is compared, so a wrong length fails too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[266]), b[265]), "BRIMLET.DAT");
  EXPECT_EQ(b[326], 1);
  EXPECT_EQ(b[327], 1);
  EXPECT_EQ(b[338], 2);
  EXPECT_EQ(b[349], 23);
  EXPECT_EQ(b[359], 0);
  const uint8_t toggles[] = {1, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(b[430 + i], toggles[i]) << "toggle at " << 430 + i;
  const uint8_t colours[] = {1, 9, 11, 1, 7, 14, 14, 14, 12};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(b[441 + i], colours[i]) << "colour at " << 441 + i;
  EXPECT_EQ(b[450], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[451]), 6), LineTypeSingle);
  // 64000 is FA00h, stored low byte first: 00h at 457 and FAh at 458.
  EXPECT_EQ(b[457] | (b[458] << 8), 64000);
  EXPECT_EQ(b[459], 10);
  EXPECT_EQ(b[460], 1);
}

TEST(ConfigRecord, LongBannerIsCutAt80) {
  // The text before the author takes 42 characters, so 38 of the 100 letters fit.
  ConfigRecord r = DefaultConfigRecord("Brimlet", "0.60", std::string(100, 'A'));
  EXPECT_EQ(r.FileBanner.size(), 80u);
  ConfigBytes b = r.ToBytes();
  EXPECT_EQ(b[79], 'A');
  EXPECT_EQ(b[80], 0x1A);
}

TEST(ConfigRecord, RoundTripKeepsEveryByte) {
  ConfigBytes in;
  // The pattern wraps at 256 and gives neighbouring bytes different values, so a shifted field
  // shows up. Toggles get values other than 0 and 1, which must survive as they are.
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i * 7 + 3);
  // Keep the length bytes sane so that the value plus the tail covers the field.
  for (RecordField f :
       {config_layout::BbsName, config_layout::SysopName, config_layout::BulletinFile,
        config_layout::DatabaseFile, config_layout::CrString, config_layout::NoAbortString,
        config_layout::DelayString, config_layout::HeaderText}) {
    in[f.offset] = 3;
  }
  EXPECT_EQ(ConfigRecord::FromBytes(in).ToBytes(), in);
}

TEST(ConfigRecord, ShorterValueKeepsTheOldTail) {
  ConfigRecord r = DefaultConfigRecord("Brimlet", "0.60", "x");
  r.BbsName = "The Long Board Name";
  // Going through bytes puts the long name into raw; without this step the tail would be zeros.
  ConfigRecord reread = ConfigRecord::FromBytes(r.ToBytes());
  reread.BbsName = "Short";
  ConfigBytes b = reread.ToBytes();
  EXPECT_EQ(b[82], 5);
  // "Short" covers "The L" and leaves "ong Board Name" behind it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[83]), 19), "Shortong Board Name");
}

TEST(ConfigRecord, OverlongLengthBytesAndValuesAreCut) {
  ConfigBytes in{};
  in[config_layout::CrString.offset] = 255;
  in[config_layout::HeaderText.offset] = 200;
  ConfigRecord r = ConfigRecord::FromBytes(in);
  EXPECT_EQ(r.CrString.size(), 10u);
  EXPECT_EQ(r.HeaderText.size(), 70u);

  r.BbsName = std::string(75, 'B');
  r.SysopName = "\x80\xFF\xE1";
  ConfigBytes out = r.ToBytes();
  EXPECT_EQ(out[82], 60);
  // BbsName ends at byte 142, so an uncut 75-character value would overwrite this length byte.
  EXPECT_EQ(out[143], 3) << "the BbsName value must not spill into SysopName";
  EXPECT_EQ(ConfigRecord::FromBytes(out).SysopName, "\x80\xFF\xE1");
}

TEST(ConfigRecord, LineTypeIsKnownByItsHorizontalCharacter) {
  ConfigRecord r;
  r.LineType = std::string(LineTypeDouble);
  EXPECT_TRUE(r.LineTypeIsDouble());
  r.LineType = std::string(LineTypeSingle);
  EXPECT_FALSE(r.LineTypeIsDouble());
  // Five of the six characters are from the double set; the plain hyphen at index 4 still makes
  // the answer false.
  r.LineType = "\xC9\xBB\xC8\xBC-\xBA";
  EXPECT_FALSE(r.LineTypeIsDouble());
}

}  // namespace

}  // namespace formats
