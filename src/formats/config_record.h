#pragma once
// Brimlet.Cfg: one 461-byte configuration record and nothing else. The size alone identifies the
// format; there is no signature or checksum. Texts are code page 437; numbers little-endian.
//
//   off size  field                  type
//     0   80  FileBanner             80 characters, no length byte, blank-padded
//    80    1  BannerStop             0x1A, so that typing the file stops after the banner
//    81    1  StrikeSymbol           one character (censored text is struck out with it)
//    82   61  BbsName                string 60 (length byte + 60 characters)
//   143   61  SysopName              string 60
//   204   61  BulletinFile           string 60 (path and base name, no extension)
//   265   61  DatabaseFile           string 60
//   326   11  CrString               string 10
//   337   11  NoAbortString          string 10
//   348   11  DelayString            string 10
//   359   71  HeaderText             string 70
//   430   11  toggles                PickAlias GetRaAlias DefinedEmotion PipeCodes NoteCensoring
//                                    RandomExpressions AllowDisconnect CheckAlias
//                                    CtrlCodesAllowed UseEnterPrompt ScreenClears (0 = NO)
//   441    9  colours                ColorLinesDark ColorLinesLight ColorHeaderText
//                                    ColorHeaderBackground ColorMessageText ColorUserName
//                                    ColorClock ColorDate ColorBlocks
//   450    1  Reserved               carried along unchanged
//   451    6  LineType               top-left, top-right, bottom-left, bottom-right, horizontal,
//                                    vertical border characters
//   457    2  SysopSecurity          16-bit unsigned
//   459    1  MaxMsgLength           1 to 15
//   460    1  BulletinMode           1 = SINGLE, 2 = MULTI
//
// A record read from a file keeps its bytes in `raw`; ToBytes() writes the fields over them, so
// the bytes after a string's value stay as a longer earlier value left them. A record built from
// scratch has zeros there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/record_bytes.h"
#include "formats/record_fields.h"

namespace formats {

inline constexpr std::size_t kConfigRecordSize = 461;
using ConfigBytes = std::array<uint8_t, kConfigRecordSize>;

namespace config_layout {
inline constexpr RecordField FileBanner{0, 80};
inline constexpr RecordField BannerStop{80, 1};
inline constexpr RecordField StrikeSymbol{81, 1};
inline constexpr RecordField BbsName{82, 61};
inline constexpr RecordField SysopName{143, 61};
inline constexpr RecordField BulletinFile{204, 61};
inline constexpr RecordField DatabaseFile{265, 61};
inline constexpr RecordField CrString{326, 11};
inline constexpr RecordField NoAbortString{337, 11};
inline constexpr RecordField DelayString{348, 11};
inline constexpr RecordField HeaderText{359, 71};
inline constexpr RecordField PickAlias{430, 1};
inline constexpr RecordField GetRaAlias{431, 1};
inline constexpr RecordField DefinedEmotion{432, 1};
inline constexpr RecordField PipeCodes{433, 1};
inline constexpr RecordField NoteCensoring{434, 1};
inline constexpr RecordField RandomExpressions{435, 1};
inline constexpr RecordField AllowDisconnect{436, 1};
inline constexpr RecordField CheckAlias{437, 1};
inline constexpr RecordField CtrlCodesAllowed{438, 1};
inline constexpr RecordField UseEnterPrompt{439, 1};
inline constexpr RecordField ScreenClears{440, 1};
inline constexpr RecordField ColorLinesDark{441, 1};
inline constexpr RecordField ColorLinesLight{442, 1};
inline constexpr RecordField ColorHeaderText{443, 1};
inline constexpr RecordField ColorHeaderBackground{444, 1};
inline constexpr RecordField ColorMessageText{445, 1};
inline constexpr RecordField ColorUserName{446, 1};
inline constexpr RecordField ColorClock{447, 1};
inline constexpr RecordField ColorDate{448, 1};
inline constexpr RecordField ColorBlocks{449, 1};
inline constexpr RecordField Reserved{450, 1};
inline constexpr RecordField LineType{451, 6};
inline constexpr RecordField SysopSecurity{457, 2};
inline constexpr RecordField MaxMsgLength{459, 1};
inline constexpr RecordField BulletinMode{460, 1};
}  // namespace config_layout

// The two border sets, in the order of `LineType`.
inline constexpr std::string_view LineTypeDouble = "\xC9\xBB\xC8\xBC\xCD\xBA";
inline constexpr std::string_view LineTypeSingle = "\xDA\xBF\xC0\xD9\xC4\xB3";

struct ConfigRecord {
  std::string FileBanner;  // 80 characters
  uint8_t BannerStop = 0;
  char StrikeSymbol = 0;
  std::string BbsName;        // 60
  std::string SysopName;      // 60
  std::string BulletinFile;   // 60
  std::string DatabaseFile;   // 60
  std::string CrString;       // 10
  std::string NoAbortString;  // 10
  std::string DelayString;    // 10
  std::string HeaderText;     // 70
  // Toggles: 0 is NO, any other value YES.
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
  uint8_t ScreenClears = 0;
  // Colour numbers 0 to 15; ColorHeaderBackground is a background colour, 0 to 7.
  uint8_t ColorLinesDark = 0;
  uint8_t ColorLinesLight = 0;
  uint8_t ColorHeaderText = 0;
  uint8_t ColorHeaderBackground = 0;
  uint8_t ColorMessageText = 0;
  uint8_t ColorUserName = 0;
  uint8_t ColorClock = 0;
  uint8_t ColorDate = 0;
  uint8_t ColorBlocks = 0;
  uint8_t Reserved = 0;
  std::string LineType = std::string(6, '\0');  // 6 characters
  uint16_t SysopSecurity = 0;
  uint8_t MaxMsgLength = 0;
  uint8_t BulletinMode = 0;

  // The image the record was read from (zeros for a record built from scratch).
  ConfigBytes raw{};

  static ConfigRecord FromBytes(const ConfigBytes& bytes);
  ConfigBytes ToBytes() const;

  // True when the line type in use is the double set: the horizontal character alone decides.
  bool LineTypeIsDouble() const { return LineType.size() > 4 && LineType[4] == '\xCD'; }
};

// The one list of the record's fields: FromBytes and ToBytes go through it.
namespace config_fields {
namespace L = config_layout;
inline constexpr std::array<FieldOf<ConfigRecord>, 36> kFields{
    {BannerField(L::FileBanner, &ConfigRecord::FileBanner),
     ByteField(L::BannerStop, &ConfigRecord::BannerStop),
     CharField(L::StrikeSymbol, &ConfigRecord::StrikeSymbol),
     StringField(L::BbsName, &ConfigRecord::BbsName),
     StringField(L::SysopName, &ConfigRecord::SysopName),
     StringField(L::BulletinFile, &ConfigRecord::BulletinFile),
     StringField(L::DatabaseFile, &ConfigRecord::DatabaseFile),
     StringField(L::CrString, &ConfigRecord::CrString),
     StringField(L::NoAbortString, &ConfigRecord::NoAbortString),
     StringField(L::DelayString, &ConfigRecord::DelayString),
     StringField(L::HeaderText, &ConfigRecord::HeaderText),
     ByteField(L::PickAlias, &ConfigRecord::PickAlias),
     ByteField(L::GetRaAlias, &ConfigRecord::GetRaAlias),
     ByteField(L::DefinedEmotion, &ConfigRecord::DefinedEmotion),
     ByteField(L::PipeCodes, &ConfigRecord::PipeCodes),
     ByteField(L::NoteCensoring, &ConfigRecord::NoteCensoring),
     ByteField(L::RandomExpressions, &ConfigRecord::RandomExpressions),
     ByteField(L::AllowDisconnect, &ConfigRecord::AllowDisconnect),
     ByteField(L::CheckAlias, &ConfigRecord::CheckAlias),
     ByteField(L::CtrlCodesAllowed, &ConfigRecord::CtrlCodesAllowed),
     ByteField(L::UseEnterPrompt, &ConfigRecord::UseEnterPrompt),
     ByteField(L::ScreenClears, &ConfigRecord::ScreenClears),
     ByteField(L::ColorLinesDark, &ConfigRecord::ColorLinesDark),
     ByteField(L::ColorLinesLight, &ConfigRecord::ColorLinesLight),
     ByteField(L::ColorHeaderText, &ConfigRecord::ColorHeaderText),
     ByteField(L::ColorHeaderBackground, &ConfigRecord::ColorHeaderBackground),
     ByteField(L::ColorMessageText, &ConfigRecord::ColorMessageText),
     ByteField(L::ColorUserName, &ConfigRecord::ColorUserName),
     ByteField(L::ColorClock, &ConfigRecord::ColorClock),
     ByteField(L::ColorDate, &ConfigRecord::ColorDate),
     ByteField(L::ColorBlocks, &ConfigRecord::ColorBlocks),
     ByteField(L::Reserved, &ConfigRecord::Reserved),
     // A short value keeps the bytes already there: the border set is always six characters.
     CharsOverField(L::LineType, &ConfigRecord::LineType),
     U16Field(L::SysopSecurity, &ConfigRecord::SysopSecurity),
     ByteField(L::MaxMsgLength, &ConfigRecord::MaxMsgLength),
     ByteField(L::BulletinMode, &ConfigRecord::BulletinMode)}};
static_assert(FieldsFill(kFields, kConfigRecordSize), "ConfigRecord fields must fill 461 bytes");
}  // namespace config_fields

// The record BrimSet writes into a new Brimlet.Cfg, before any RemoteAccess import: the defaults,
// the banner "· <name> v<version> - Configuration File - By <author>" and the banner stop.
ConfigRecord DefaultConfigRecord(std::string_view programName, std::string_view programVersion,
                                 std::string_view programAuthor);

}  // namespace formats
