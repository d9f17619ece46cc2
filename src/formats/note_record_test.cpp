/*
 * Checks how a NoteRecord turns into its 4109 bytes and back. The tests build an image, mostly
 * through ToBytes, compare single bytes at offsets written out as numbers, then read the image
 * with FromBytes and write it again. Between them they pin the banner padding, the cutting of long
 * strings and the handling of impossible length bytes.
 */
#include "formats/note_record.h"

#include <gtest/gtest.h>

namespace formats {

namespace {

// With this name and version the banner text is 79 characters long, so one blank fills it to 80.
TEST(NoteRecord, NewRecordBannerEndsInOneBlank) {
  NoteBytes b = NewNoteRecord("Brimlet", "0.60").ToBytes();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 80),
            "Brimlet v0.60 \xED User Notes Database File - Delete This To Erase Stored Messages ");
  EXPECT_EQ(b[80], 0x1A);
  for (std::size_t i = 81; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << "byte " << i;
}

TEST(NoteRecord, FieldsSitAtTheirOffsets) {
  NoteRecord r = NewNoteRecord("Brimlet", "0.60");
  r.AuthorName = std::string(45, 'N');
  r.NoteLines[0] = "first";
  r.NoteLines[14] = "last";
  r.LineCount = 15;
  r.Verb = "murmurs";
  r.Adverb = "happily";
  r.AliasUsed = "Ghost";
  r.DateWritten = "12-22-26";
  r.TimeWritten = "01:07p";
  NoteBytes b = r.ToBytes();
  EXPECT_EQ(b[81], 40) << "AuthorName is cut to 40";
  EXPECT_EQ(b[122], 5);
  EXPECT_EQ(b[123], 'f');
  EXPECT_EQ(b[122 + 14 * 256], 4);
  EXPECT_EQ(b[3962], 15);
  EXPECT_EQ(b[3963], 0);
  EXPECT_EQ(b[3964], 7);
  EXPECT_EQ(b[3995], 7);
  EXPECT_EQ(b[4026], 5);
  EXPECT_EQ(b[4067], 8);
  EXPECT_EQ(b[4088], 6);
  EXPECT_EQ(b[4089], '0');

  NoteRecord back = NoteRecord::FromBytes(b);
  EXPECT_EQ(back.AuthorName, std::string(40, 'N'));
  EXPECT_EQ(back.NoteLines[14], "last");
  EXPECT_EQ(back.LineCount, 15);
  EXPECT_EQ(back.TimeWritten, "01:07p");
  EXPECT_EQ(back.ToBytes(), b);
}

// AuthorName takes 41 bytes, so a length byte of 255 reads as 40; a note line takes 256 bytes and
// may really hold 255.
TEST(NoteRecord, DamagedLengthBytesStayInsideTheirFields) {
  NoteBytes b;
  b.fill(0xFF);
  NoteRecord r = NoteRecord::FromBytes(b);
  EXPECT_EQ(r.AuthorName.size(), 40u);
  EXPECT_EQ(r.NoteLines[14].size(), 255u);
  EXPECT_EQ(r.LineCount, 0xFFFF);
  EXPECT_EQ(r.TimeWritten.size(), 20u);
  NoteBytes back = r.ToBytes();
  EXPECT_EQ(back[81], 40) << "a rewrite stores the length that was read";
  EXPECT_EQ(back[4088], 20);
  EXPECT_EQ(back[4089], 0xFF) << "the characters themselves stay";
}

}  // namespace

}  // namespace formats
