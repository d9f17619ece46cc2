/*
 * Describes the older configuration record three ways that must agree: byte positions, struct
 * members and the table that joins each member to its position. FromBytes and ToBytes run through
 * that table, so a member missing from it would be neither read nor written. Positions are spelled
 * out and do not depend on how the compiler lays out the struct. The offsets differ from those of
 * the newer record, so an image of one size cannot be read with the other's layout.
 */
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

#include "formats/record_bytes.h"
#include "formats/record_fields.h"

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

// The record in editable form. Members have the same names and types as their counterparts in
// ConfigRecord, so values can be copied across one by one; the raw images cannot, since the
// positions differ.
struct LegacyConfigRecord {
  std::string FileBanner;  // 80 characters
  // Zero until set: a record built from scratch has no stop byte unless the caller stores one.
  uint8_t BannerStop = 0;
  // The number beside each string is the most characters its field can hold. The std::string
  // itself does not enforce it, so a longer value can sit here until the record is written.
  std::string BbsName;       // 60
  std::string SysopName;     // 60
  std::string BulletinFile;  // 60
  std::string DatabaseFile;  // 60
  std::string CrString;      // 10
  std::string HeaderText;    // 70
  // The toggles are whole bytes and not bool, so a value other than 0 or 1 read from a file is
  // written back as it was.
  uint8_t PickAlias = 0;
  uint8_t GetRaAlias = 0;
  uint8_t DefinedEmotion = 0;
  uint8_t PipeCodes = 0;
  uint8_t NoteCensoring = 0;
  uint8_t RandomExpressions = 0;
  uint8_t AllowDisconnect = 0;
  uint8_t CheckAlias = 0;
  uint8_t CtrlCodesAllowed = 0;
  uint8_t UseEnterPrompt = 0;
  // Colours are also plain bytes; nothing in this struct limits their range.
  uint8_t ColorLinesDark = 0;
  uint8_t ColorLinesLight = 0;
  uint8_t ColorHeaderText = 0;
  uint8_t ColorHeaderBackground = 0;
  uint8_t ColorMessageText = 0;
  uint8_t ColorUserName = 0;
  uint8_t ColorClock = 0;
  uint8_t ColorDate = 0;
  uint8_t ColorBlocks = 0;
  // Has a member so that its byte is read and written like the others and the table leaves no gap.
  uint8_t Reserved = 0;
  // Starts as six NUL characters, so even an untouched record has a value of the full field
  // length.
  std::string LineType = std::string(6, '\0');  // 6 characters
  // Unsigned, with a range of 0 to 65535.
  uint16_t SysopSecurity = 0;

  // The image last read, or zeros for a new record. ToBytes writes over a copy of it, which keeps
  // the old bytes behind a shortened string. Editing raw does not change the members, and for
  // bytes that a field writes, the member wins.
  LegacyConfigBytes raw{};

  // Fills the members and raw from the same image, so writing an unedited record starts from the
  // bytes it came from.
  static LegacyConfigRecord FromBytes(const LegacyConfigBytes& bytes);
  // Leaves the record itself unchanged: later calls start again from the same raw and the current
  // members.
  LegacyConfigBytes ToBytes() const;
};

// The one list of the record's fields: FromBytes and ToBytes go through it.
namespace legacy_config_fields {
namespace L = legacy_config_layout;
// Thirty entries: banner, stop byte, six strings, ten toggles, nine colours, Reserved, LineType
// and SysopSecurity. A new field needs a layout constant, a member, an entry here and a higher
// count; more entries than the count do not compile.
inline constexpr std::array<FieldOf<LegacyConfigRecord>, 30> kFields{
    {BannerField(L::FileBanner, &LegacyConfigRecord::FileBanner),
     ByteField(L::BannerStop, &LegacyConfigRecord::BannerStop),
     StringField(L::BbsName, &LegacyConfigRecord::BbsName),
     StringField(L::SysopName, &LegacyConfigRecord::SysopName),
     StringField(L::BulletinFile, &LegacyConfigRecord::BulletinFile),
     StringField(L::DatabaseFile, &LegacyConfigRecord::DatabaseFile),
     StringField(L::CrString, &LegacyConfigRecord::CrString),
     StringField(L::HeaderText, &LegacyConfigRecord::HeaderText),
     ByteField(L::PickAlias, &LegacyConfigRecord::PickAlias),
     ByteField(L::GetRaAlias, &LegacyConfigRecord::GetRaAlias),
     ByteField(L::DefinedEmotion, &LegacyConfigRecord::DefinedEmotion),
     ByteField(L::PipeCodes, &LegacyConfigRecord::PipeCodes),
     ByteField(L::NoteCensoring, &LegacyConfigRecord::NoteCensoring),
     ByteField(L::RandomExpressions, &LegacyConfigRecord::RandomExpressions),
     ByteField(L::AllowDisconnect, &LegacyConfigRecord::AllowDisconnect),
     ByteField(L::CheckAlias, &LegacyConfigRecord::CheckAlias),
     ByteField(L::CtrlCodesAllowed, &LegacyConfigRecord::CtrlCodesAllowed),
     ByteField(L::UseEnterPrompt, &LegacyConfigRecord::UseEnterPrompt),
     ByteField(L::ColorLinesDark, &LegacyConfigRecord::ColorLinesDark),
     ByteField(L::ColorLinesLight, &LegacyConfigRecord::ColorLinesLight),
     ByteField(L::ColorHeaderText, &LegacyConfigRecord::ColorHeaderText),
     ByteField(L::ColorHeaderBackground, &LegacyConfigRecord::ColorHeaderBackground),
     ByteField(L::ColorMessageText, &LegacyConfigRecord::ColorMessageText),
     ByteField(L::ColorUserName, &LegacyConfigRecord::ColorUserName),
     ByteField(L::ColorClock, &LegacyConfigRecord::ColorClock),
     ByteField(L::ColorDate, &LegacyConfigRecord::ColorDate),
     ByteField(L::ColorBlocks, &LegacyConfigRecord::ColorBlocks),
     ByteField(L::Reserved, &LegacyConfigRecord::Reserved),
     // A short value keeps the bytes already there: the border set is always six characters.
     CharsOverField(L::LineType, &LegacyConfigRecord::LineType),
     U16Field(L::SysopSecurity, &LegacyConfigRecord::SysopSecurity)}};
// Checked while compiling, so a table that no longer matches the record size stops the build
// before any file is read or written with it.
static_assert(FieldsFill(kFields, kLegacyConfigRecordSize),
              "LegacyConfigRecord fields must fill 435 bytes");
}  // namespace legacy_config_fields
