#pragma once
// The version 0.50 Brimlet.Cfg: one 435-byte record. It holds the fields of the 461-byte
// ConfigRecord that version 0.50 already had, in the same order and with the same types, packed
// without the ones added since (StrikeSymbol, NoAbortString, DelayString, ScreenClears,
// MaxMsgLength, BulletinMode).
//
//   off size  field                  type
//     0   80  FileBanner             80 characters
//    80    1  BannerStop             byte
//    81   61  BbsName                string 60
//   142   61  SysopName              string 60
//   203   61  BulletinFile           string 60
//   264   61  DatabaseFile           string 60
//   325   11  CrString               string 10
//   336   71  HeaderText             string 70
//   407   10  toggles                PickAlias GetRaAlias DefinedEmotion PipeCodes NoteCensoring
//                                    RandomExpressions AllowDisconnect CheckAlias
//                                    CtrlCodesAllowed UseEnterPrompt
//   417    9  colours                ColorLinesDark ColorLinesLight ColorHeaderText
//                                    ColorHeaderBackground ColorMessageText ColorUserName
//                                    ColorClock ColorDate ColorBlocks
//   426    1  Reserved
//   427    6  LineType
//   433    2  SysopSecurity          16-bit unsigned
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/config_record.h"
#include "formats/record_bytes.h"
#include "formats/record_fields.h"

namespace formats {

// Also the length of the array type below, so an image of another size does not fit FromBytes
// without a conversion by the caller.
inline constexpr std::size_t kLegacyConfigRecordSize = 435;
using LegacyConfigBytes = std::array<uint8_t, kLegacyConfigRecordSize>;

namespace legacy_config_layout {
// Each offset is the previous offset plus the previous size, with no padding between fields.
// Changing one size therefore shifts all the fields after it.
inline constexpr RecordField FileBanner{0, 80};
inline constexpr RecordField BannerStop{80, 1};
// One byte earlier than in the newer record, as no StrikeSymbol precedes it. The 61 bytes are a
// length byte and up to 60 characters, so the next field starts at 81 + 61 = 142.
inline constexpr RecordField BbsName{81, 61};
inline constexpr RecordField SysopName{142, 61};
inline constexpr RecordField BulletinFile{203, 61};
inline constexpr RecordField DatabaseFile{264, 61};
inline constexpr RecordField CrString{325, 11};
// Follows CrString directly: 325 + 11 = 336. The newer record has two more 11-byte strings in
// between, which with StrikeSymbol makes its offset 23 higher, 359.
inline constexpr RecordField HeaderText{336, 71};
// The ten toggles take one byte each, 407 to 416.
inline constexpr RecordField PickAlias{407, 1};
inline constexpr RecordField GetRaAlias{408, 1};
inline constexpr RecordField DefinedEmotion{409, 1};
inline constexpr RecordField PipeCodes{410, 1};
inline constexpr RecordField NoteCensoring{411, 1};
inline constexpr RecordField RandomExpressions{412, 1};
inline constexpr RecordField AllowDisconnect{413, 1};
inline constexpr RecordField CheckAlias{414, 1};
inline constexpr RecordField CtrlCodesAllowed{415, 1};
inline constexpr RecordField UseEnterPrompt{416, 1};
// The colours start right after UseEnterPrompt. From here on the distance to the newer record is
// 24 bytes, not 23, because ScreenClears is absent as well: 417 against 441.
inline constexpr RecordField ColorLinesDark{417, 1};
inline constexpr RecordField ColorLinesLight{418, 1};
inline constexpr RecordField ColorHeaderText{419, 1};
inline constexpr RecordField ColorHeaderBackground{420, 1};
inline constexpr RecordField ColorMessageText{421, 1};
inline constexpr RecordField ColorUserName{422, 1};
inline constexpr RecordField ColorClock{423, 1};
inline constexpr RecordField ColorDate{424, 1};
inline constexpr RecordField ColorBlocks{425, 1};
inline constexpr RecordField Reserved{426, 1};
// Six bare characters with no length byte in front, unlike the strings above.
inline constexpr RecordField LineType{427, 6};
// The last field: 433 + 2 = 435, the record size.
inline constexpr RecordField SysopSecurity{433, 2};
}  // namespace legacy_config_layout

// ConfigRecord's members, read and written through the version 0.50 field list below: a field
// both versions have is declared once, in ConfigRecord, and the fields added since keep their
// initial values.
struct LegacyConfigRecord : ConfigRecord {
  // The 0.50 image the record was read from, in place of ConfigRecord's.
  LegacyConfigBytes raw{};

  // Fills the members and raw from the same image, so writing an unedited record starts from the
  // bytes it came from.
  static LegacyConfigRecord FromBytes(const LegacyConfigBytes& bytes);
  // Leaves the record itself unchanged: later calls start again from the same raw and the current
  // members.
  LegacyConfigBytes ToBytes() const;
};

// The second field list over ConfigRecord's members, the one of version 0.50: FromBytes and
// ToBytes go through it.
namespace legacy_config_fields {
namespace L = legacy_config_layout;
using R = LegacyConfigRecord;
inline constexpr std::array<FieldOf<R>, 30> kFields{
    {BannerField<R>(L::FileBanner, &R::FileBanner), ByteField<R>(L::BannerStop, &R::BannerStop),
     StringField<R>(L::BbsName, &R::BbsName), StringField<R>(L::SysopName, &R::SysopName),
     StringField<R>(L::BulletinFile, &R::BulletinFile),
     StringField<R>(L::DatabaseFile, &R::DatabaseFile), StringField<R>(L::CrString, &R::CrString),
     StringField<R>(L::HeaderText, &R::HeaderText), ByteField<R>(L::PickAlias, &R::PickAlias),
     ByteField<R>(L::GetRaAlias, &R::GetRaAlias),
     ByteField<R>(L::DefinedEmotion, &R::DefinedEmotion), ByteField<R>(L::PipeCodes, &R::PipeCodes),
     ByteField<R>(L::NoteCensoring, &R::NoteCensoring),
     ByteField<R>(L::RandomExpressions, &R::RandomExpressions),
     ByteField<R>(L::AllowDisconnect, &R::AllowDisconnect),
     ByteField<R>(L::CheckAlias, &R::CheckAlias),
     ByteField<R>(L::CtrlCodesAllowed, &R::CtrlCodesAllowed),
     ByteField<R>(L::UseEnterPrompt, &R::UseEnterPrompt),
     ByteField<R>(L::ColorLinesDark, &R::ColorLinesDark),
     ByteField<R>(L::ColorLinesLight, &R::ColorLinesLight),
     ByteField<R>(L::ColorHeaderText, &R::ColorHeaderText),
     ByteField<R>(L::ColorHeaderBackground, &R::ColorHeaderBackground),
     ByteField<R>(L::ColorMessageText, &R::ColorMessageText),
     ByteField<R>(L::ColorUserName, &R::ColorUserName), ByteField<R>(L::ColorClock, &R::ColorClock),
     ByteField<R>(L::ColorDate, &R::ColorDate), ByteField<R>(L::ColorBlocks, &R::ColorBlocks),
     ByteField<R>(L::Reserved, &R::Reserved),
     // A short value keeps the bytes already there: the border set is always six characters.
     CharsOverField<R>(L::LineType, &R::LineType),
     U16Field<R>(L::SysopSecurity, &R::SysopSecurity)}};
// Checked while compiling, so a table that no longer matches the record size stops the build
// before any file is read or written with it.
static_assert(FieldsFill(kFields, kLegacyConfigRecordSize),
              "LegacyConfigRecord fields must fill 435 bytes");
}  // namespace legacy_config_fields

}  // namespace formats
