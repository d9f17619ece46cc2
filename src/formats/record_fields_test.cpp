// Every field of every record, set on its own: its bytes land at the offset the file format
// gives (spelt out here, not taken from the code) and nowhere else, and reading the image back
// gives the same field.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/config_record.h"
#include "formats/legacy_config_record.h"
#include "formats/locked_user_record.h"
#include "formats/note_record.h"

namespace formats {

namespace {

// A string field holding "AB": its length byte and the two characters.
const std::string kLengthAB = std::string(1, '\x02') + "AB";

// One field set on its own: CheckEveryField applies set to a default record and expects bytes at
// offset, with the rest of the image as a default record writes it.
template <typename Record>
struct FieldCase {
  std::string name;
  std::function<void(Record&)> set;
  std::size_t offset;
  std::string bytes;  // what the field's bytes become, from offset on
};

// Three bytes are expected to change: at offset 81 the length 2 lands on byte 81, 'A' on 82 and
// 'B' on 83. What follows must stay as in the blank image, since a string write does not touch the
// bytes after its value.
template <typename Record>
FieldCase<Record> Text(const char* name, std::string Record::*m, std::size_t offset) {
  return {name, [m](Record& r) { r.*m = "AB"; }, offset, kLengthAB};
}
// A banner given "AB": the characters, then blanks to its width.
template <typename Record>
FieldCase<Record> Banner(const char* name, std::string Record::*m, std::size_t width) {
  // The offset is 0 because a banner opens its record. The width must be at least 2, or the count
  // of blanks wraps round.
  return {name, [m](Record& r) { r.*m = "AB"; }, 0, "AB" + std::string(width - 2, ' ')};
}
// The value must not be zero: the expected text is built from a C string, which would end at a
// zero byte and leave nothing to compare.
template <typename Record>
FieldCase<Record> Byte(const char* name, uint8_t Record::*m, std::size_t offset) {
  return {name, [m](Record& r) { r.*m = 0xA5; }, offset, "\xA5"};
}
// The two halves differ, so a swapped byte order fails: the low byte 0x34 must come first. Neither
// half may be zero, for the same reason as in Byte.
template <typename Record>
FieldCase<Record> Word(const char* name, uint16_t Record::*m, std::size_t offset) {
  return {name, [m](Record& r) { r.*m = 0x1234; }, offset, "\x34\x12"};
}
// Six different characters, so a shifted or swapped one shows. They fill the field's whole width,
// which keeps the result the same whether a shorter value would be padded or would leave the old
// bytes.
template <typename Record>
FieldCase<Record> Chars6(const char* name, std::string Record::*m, std::size_t offset) {
  return {name, [m](Record& r) { r.*m = "\xC9\xBB\xC8\xBC\xCD\xBA"; }, offset,
          "\xC9\xBB\xC8\xBC\xCD\xBA"};
}

// Takes an explicit length, so zero bytes inside the range are compared too instead of ending the
// string.
std::string Bytes(const uint8_t* p, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(p), n);
}

// First checks that the cases reach the whole field list, then runs each case through a write, a
// comparison with the blank image and a read back. The expected offsets come from the cases; the
// list only serves to find fields without a case, so a field added to a record's list fails here
// until it gets one.
template <typename Record, std::size_t N>
void CheckEveryField(const std::vector<FieldCase<Record>>& cases,
                     const std::array<FieldOf<Record>, N>& fields) {
  // A case covers a field when its first byte lies inside it. One case is therefore enough for a
  // slotted field: offset 3706 lies within NoteLines, which runs from 122 up to 3962.
  for (const FieldOf<Record>& f : fields) {
    bool covered = false;
    for (const FieldCase<Record>& c : cases)
      covered |= c.offset >= f.at.offset && c.offset < f.at.End();
    EXPECT_TRUE(covered) << "no case sets the field at offset " << f.at.offset;
  }
  // The baseline is written by a default record rather than assumed to be zeros, because an empty
  // banner is written as blanks.
  const auto blank = Record{}.ToBytes();
  for (const FieldCase<Record>& c : cases) {
    SCOPED_TRACE(c.name);
    Record r;
    c.set(r);
    const auto image = r.ToBytes();
    // Must come before the comparison below, which would otherwise read past the image when a case
    // has a wrong offset.
    ASSERT_LE(c.offset + c.bytes.size(), image.size());
    EXPECT_EQ(Bytes(image.data() + c.offset, c.bytes.size()), c.bytes);
    // The bytes outside the case must equal the baseline. ASSERT leaves the function at the first
    // stray byte, so the cases after it are not run; the EXPECT checks let the loop go on.
    for (std::size_t i = 0; i < image.size(); ++i) {
      if (i >= c.offset && i < c.offset + c.bytes.size()) continue;
      ASSERT_EQ(image[i], blank[i]) << "byte " << i << " changed too";
    }
    // Read back into a record with no image behind it: what it writes comes from its fields.
    Record back = Record::FromBytes(image);
    // Left in place, raw would supply the bytes of a field that was not read back, and the
    // comparison would pass all the same.
    back.raw = {};
    EXPECT_EQ(back.ToBytes(), image);
  }
}

// StrikeSymbol is spelt out as a whole case because it holds a character and none of the helpers
// sets one. Each offset is the previous one plus that field's size: BbsName at 82 takes 61 bytes,
// a length byte and 60 characters, which puts SysopName at 143.
TEST(RecordFields, ConfigRecordFieldsSitAtTheirOffsets) {
  using R = ConfigRecord;
  CheckEveryField<R>(
      {
          Banner<R>("FileBanner", &R::FileBanner, 80),
          Byte<R>("BannerStop", &R::BannerStop, 80),
          {"StrikeSymbol", [](R& r) { r.StrikeSymbol = '#'; }, 81, "#"},
          Text<R>("BbsName", &R::BbsName, 82),
          Text<R>("SysopName", &R::SysopName, 143),
          Text<R>("BulletinFile", &R::BulletinFile, 204),
          Text<R>("DatabaseFile", &R::DatabaseFile, 265),
          Text<R>("CrString", &R::CrString, 326),
          Text<R>("NoAbortString", &R::NoAbortString, 337),
          Text<R>("DelayString", &R::DelayString, 348),
          Text<R>("HeaderText", &R::HeaderText, 359),
          Byte<R>("PickAlias", &R::PickAlias, 430),
          Byte<R>("GetRaAlias", &R::GetRaAlias, 431),
          Byte<R>("DefinedEmotion", &R::DefinedEmotion, 432),
          Byte<R>("PipeCodes", &R::PipeCodes, 433),
          Byte<R>("NoteCensoring", &R::NoteCensoring, 434),
          Byte<R>("RandomExpressions", &R::RandomExpressions, 435),
          Byte<R>("AllowDisconnect", &R::AllowDisconnect, 436),
          Byte<R>("CheckAlias", &R::CheckAlias, 437),
          Byte<R>("CtrlCodesAllowed", &R::CtrlCodesAllowed, 438),
          Byte<R>("UseEnterPrompt", &R::UseEnterPrompt, 439),
          Byte<R>("ScreenClears", &R::ScreenClears, 440),
          Byte<R>("ColorLinesDark", &R::ColorLinesDark, 441),
          Byte<R>("ColorLinesLight", &R::ColorLinesLight, 442),
          Byte<R>("ColorHeaderText", &R::ColorHeaderText, 443),
          Byte<R>("ColorHeaderBackground", &R::ColorHeaderBackground, 444),
          Byte<R>("ColorMessageText", &R::ColorMessageText, 445),
          Byte<R>("ColorUserName", &R::ColorUserName, 446),
          Byte<R>("ColorClock", &R::ColorClock, 447),
          Byte<R>("ColorDate", &R::ColorDate, 448),
          Byte<R>("ColorBlocks", &R::ColorBlocks, 449),
          Byte<R>("Reserved", &R::Reserved, 450),
          Chars6<R>("LineType", &R::LineType, 451),
          Word<R>("SysopSecurity", &R::SysopSecurity, 457),
          Byte<R>("MaxMsgLength", &R::MaxMsgLength, 459),
          Byte<R>("BulletinMode", &R::BulletinMode, 460),
      },
      config_fields::kFields);
}

// These offsets are not the ConfigRecord ones moved by a fixed amount. Without StrikeSymbol,
// BbsName sits 1 byte lower, at 81 instead of 82; without the two 11-byte strings NoAbortString
// and DelayString, HeaderText sits 23 lower, at 336 instead of 359; without ScreenClears, the
// colours sit 24 lower, from 417 instead of 441.
TEST(RecordFields, LegacyConfigRecordFieldsSitAtTheirOffsets) {
  using R = LegacyConfigRecord;
  CheckEveryField<R>(
      {
          Banner<R>("FileBanner", &R::FileBanner, 80),
          Byte<R>("BannerStop", &R::BannerStop, 80),
          Text<R>("BbsName", &R::BbsName, 81),
          Text<R>("SysopName", &R::SysopName, 142),
          Text<R>("BulletinFile", &R::BulletinFile, 203),
          Text<R>("DatabaseFile", &R::DatabaseFile, 264),
          Text<R>("CrString", &R::CrString, 325),
          Text<R>("HeaderText", &R::HeaderText, 336),
          Byte<R>("PickAlias", &R::PickAlias, 407),
          Byte<R>("GetRaAlias", &R::GetRaAlias, 408),
          Byte<R>("DefinedEmotion", &R::DefinedEmotion, 409),
          Byte<R>("PipeCodes", &R::PipeCodes, 410),
          Byte<R>("NoteCensoring", &R::NoteCensoring, 411),
          Byte<R>("RandomExpressions", &R::RandomExpressions, 412),
          Byte<R>("AllowDisconnect", &R::AllowDisconnect, 413),
          Byte<R>("CheckAlias", &R::CheckAlias, 414),
          Byte<R>("CtrlCodesAllowed", &R::CtrlCodesAllowed, 415),
          Byte<R>("UseEnterPrompt", &R::UseEnterPrompt, 416),
          Byte<R>("ColorLinesDark", &R::ColorLinesDark, 417),
          Byte<R>("ColorLinesLight", &R::ColorLinesLight, 418),
          Byte<R>("ColorHeaderText", &R::ColorHeaderText, 419),
          Byte<R>("ColorHeaderBackground", &R::ColorHeaderBackground, 420),
          Byte<R>("ColorMessageText", &R::ColorMessageText, 421),
          Byte<R>("ColorUserName", &R::ColorUserName, 422),
          Byte<R>("ColorClock", &R::ColorClock, 423),
          Byte<R>("ColorDate", &R::ColorDate, 424),
          Byte<R>("ColorBlocks", &R::ColorBlocks, 425),
          Byte<R>("Reserved", &R::Reserved, 426),
          Chars6<R>("LineType", &R::LineType, 427),
          Word<R>("SysopSecurity", &R::SysopSecurity, 433),
      },
      legacy_config_fields::kFields);
}

// The name follows directly on the 80 banner characters and the stop byte, hence offset 81.
TEST(RecordFields, LockedUserRecordFieldsSitAtTheirOffsets) {
  using R = LockedUserRecord;
  CheckEveryField<R>(
      {
          Banner<R>("FileBanner", &R::FileBanner, 80),
          Byte<R>("BannerStop", &R::BannerStop, 80),
          Text<R>("LockedName", &R::LockedName, 81),
      },
      locked_user_fields::kFields);
}

TEST(RecordFields, NoteRecordFieldsSitAtTheirOffsets) {
  using R = NoteRecord;
  CheckEveryField<R>(
      {
          Banner<R>("RecordBanner", &R::RecordBanner, 80),
          Byte<R>("RecordBannerStop", &R::RecordBannerStop, 80),
          Text<R>("AuthorName", &R::AuthorName, 81),
          {"NoteLines line 1", [](R& r) { r.NoteLines[0] = "AB"; }, 122, kLengthAB},
          {"NoteLines line 2", [](R& r) { r.NoteLines[1] = "AB"; }, 378, kLengthAB},
          {"NoteLines line 15", [](R& r) { r.NoteLines[14] = "AB"; }, 3706, kLengthAB},
          Word<R>("LineCount", &R::LineCount, 3962),
          Text<R>("Verb", &R::Verb, 3964),
          Text<R>("Adverb", &R::Adverb, 3995),
          Text<R>("AliasUsed", &R::AliasUsed, 4026),
          Text<R>("DateWritten", &R::DateWritten, 4067),
          Text<R>("TimeWritten", &R::TimeWritten, 4088),
      },
      note_fields::kFields);
}

}  // namespace

}  // namespace formats
