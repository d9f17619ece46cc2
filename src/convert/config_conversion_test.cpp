/*
 * Converts a hand-built old record and checks the resulting bytes at literal offsets, so a field
 * that moved in the new layout would be noticed. OldRecord gives the fields telling values and
 * fills the rest with a marker byte; the second test damages some of those bytes before
 * converting.
 */
#include "convert/config_conversion.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brimconv {

using formats::ConfigBytes;
using formats::LegacyConfigBytes;
using formats::LegacyConfigRecord;
using formats::RecordField;
namespace legacy_config_layout = formats::legacy_config_layout;

namespace {

// A version 0.50 record as the old programs left it: values in every field, and leftovers of
// longer earlier values after the strings.
LegacyConfigBytes OldRecord() {
  LegacyConfigBytes b;
  // Bytes not set below stay 0xEE, so leftovers copied from behind a string would show up as
  // non-zero in the output.
  b.fill(0xEE);
  std::memcpy(b.data(), "old banner", 10);
  b[80] = 0x1A;
  // Stores a length byte and the characters without a closing zero. The length is not checked
  // against the field, so the text has to fit.
  auto put = [&](RecordField f, const char* text) {
    b[f.offset] = static_cast<uint8_t>(std::strlen(text));
    std::memcpy(&b[f.offset + 1], text, std::strlen(text));
  };
  namespace L = legacy_config_layout;
  put(L::BbsName, "Dune 2");
  put(L::SysopName, "Sy Sop");
  put(L::BulletinFile, "C:\\RA\\TXT\\NEWS");
  put(L::DatabaseFile, "NOTES.DAT");
  put(L::CrString, "\x01");
  put(L::HeaderText, "Welcome");
  for (std::size_t i = 0; i < 10; ++i) b[L::PickAlias.offset + i] = static_cast<uint8_t>(i % 2);
  // The colours run from 2 to 10, all different, so a copy shifted by one byte would not compare
  // equal.
  for (std::size_t i = 0; i < 9; ++i) b[L::ColorLinesDark.offset + i] = static_cast<uint8_t>(i + 2);
  b[L::Reserved.offset] = 0x5A;
  std::memcpy(&b[L::LineType.offset], "\xC9\xBB\xC8\xBC\xCD\xBA", 6);
  b[433] = 0x2C;  // 300
  b[434] = 0x01;
  return b;
}

TEST(ConvertLegacyConfig, EveryFieldLandsAtItsNewOffset) {
  LegacyConfigBytes in = OldRecord();
  ConfigBytes out =
      ConvertLegacyConfig(LegacyConfigRecord::FromBytes(in), "Brimlet", "0.60", "The Author")
          .ToBytes();
  std::string text = "Brimlet v0.60 \xED Configuration File By The Author";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), 80),
            text + std::string(80 - text.size(), ' '));
  EXPECT_EQ(out[80], 0x1A);
  EXPECT_EQ(out[81], '*');
  // The strings keep their length byte and characters; what follows is zeros.
  const struct {
    // The shift between old and new offsets grows with the bytes added in front: 1 after the byte
    // at 81, 23 from the string at 336 on, and 24 once ScreenClears is passed at 440.
    std::size_t from, to, size;
  } strings[] = {{81, 82, 61},   {142, 143, 61}, {203, 204, 61},
                 {264, 265, 61}, {325, 326, 11}, {336, 359, 71}};
  for (const auto& s : strings) {
    std::size_t len = in[s.from];
    EXPECT_EQ(0, std::memcmp(&in[s.from], &out[s.to], len + 1)) << "string at " << s.to;
    // For "Dune 2", of length 6, this covers bytes 82 + 1 + 6 = 89 to 142, which were 0xEE in the
    // old record.
    for (std::size_t i = s.to + 1 + len; i < s.to + s.size; ++i) {
      ASSERT_EQ(out[i], 0) << "after the string at " << s.to;
    }
  }
  EXPECT_EQ(out[337], 1);
  EXPECT_EQ(out[338], 2);
  EXPECT_EQ(out[348], 1);
  EXPECT_EQ(out[349], 23);
  EXPECT_EQ(0, std::memcmp(&in[407], &out[430], 10)) << "toggles";
  EXPECT_EQ(out[440], 1) << "ScreenClears";
  EXPECT_EQ(0, std::memcmp(&in[417], &out[441], 10)) << "colours and the reserved byte";
  EXPECT_EQ(0, std::memcmp(&in[427], &out[451], 6)) << "LineType";
  EXPECT_EQ(out[457], 0x2C);
  EXPECT_EQ(out[458], 0x01);
  EXPECT_EQ(out[459], 10);
  EXPECT_EQ(out[460], 1);
}

TEST(ConvertLegacyConfig, DamagedLengthBytesAreCutToTheField) {
  LegacyConfigBytes in = OldRecord();
  // The field has 11 bytes, one of them the length, so 200 must come out as 10; the 71-byte
  // HeaderText likewise turns 255 into 70.
  in[legacy_config_layout::CrString.offset] = 200;
  in[legacy_config_layout::HeaderText.offset] = 255;
  in[80] = 0x00;
  ConfigBytes out =
      ConvertLegacyConfig(LegacyConfigRecord::FromBytes(in), "Brimlet", "0.60", "x").ToBytes();
  EXPECT_EQ(out[80], 0x00) << "the banner stop is carried across as it was";
  EXPECT_EQ(out[326], 10);
  EXPECT_EQ(out[337], 1) << "NoAbortString untouched by the long CrString";
  EXPECT_EQ(out[359], 70);
  // OldRecord sets the first toggle to 0, so a header running past its field would be likely to
  // leave something else here.
  EXPECT_EQ(out[430], 0) << "PickAlias untouched by the long HeaderText";
}

}  // namespace

}  // namespace brimconv
