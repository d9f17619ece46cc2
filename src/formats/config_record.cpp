#include "formats/config_record.h"

using namespace record_bytes;
namespace L = config_layout;

ConfigRecord ConfigRecord::FromBytes(const ConfigBytes& bytes) {
  const uint8_t* b = bytes.data();
  ConfigRecord r;
  r.raw = bytes;
  r.FileBanner = GetChars(b, L::FileBanner);
  r.BannerStop = b[L::BannerStop.offset];
  r.StrikeSymbol = static_cast<char>(b[L::StrikeSymbol.offset]);
  r.BbsName = GetString(b, L::BbsName);
  r.SysopName = GetString(b, L::SysopName);
  r.BulletinFile = GetString(b, L::BulletinFile);
  r.DatabaseFile = GetString(b, L::DatabaseFile);
  r.CrString = GetString(b, L::CrString);
  r.NoAbortString = GetString(b, L::NoAbortString);
  r.DelayString = GetString(b, L::DelayString);
  r.HeaderText = GetString(b, L::HeaderText);
  r.PickAlias = b[L::PickAlias.offset];
  r.GetRaAlias = b[L::GetRaAlias.offset];
  r.DefinedEmotion = b[L::DefinedEmotion.offset];
  r.PipeCodes = b[L::PipeCodes.offset];
  r.NoteCensoring = b[L::NoteCensoring.offset];
  r.RandomExpressions = b[L::RandomExpressions.offset];
  r.AllowDisconnect = b[L::AllowDisconnect.offset];
  r.CheckAlias = b[L::CheckAlias.offset];
  r.CtrlCodesAllowed = b[L::CtrlCodesAllowed.offset];
  r.UseEnterPrompt = b[L::UseEnterPrompt.offset];
  r.ScreenClears = b[L::ScreenClears.offset];
  r.ColorLinesDark = b[L::ColorLinesDark.offset];
  r.ColorLinesLight = b[L::ColorLinesLight.offset];
  r.ColorHeaderText = b[L::ColorHeaderText.offset];
  r.ColorHeaderBackground = b[L::ColorHeaderBackground.offset];
  r.ColorMessageText = b[L::ColorMessageText.offset];
  r.ColorUserName = b[L::ColorUserName.offset];
  r.ColorClock = b[L::ColorClock.offset];
  r.ColorDate = b[L::ColorDate.offset];
  r.ColorBlocks = b[L::ColorBlocks.offset];
  r.Reserved = b[L::Reserved.offset];
  r.LineType = GetChars(b, L::LineType);
  r.SysopSecurity = GetU16(b, L::SysopSecurity.offset);
  r.MaxMsgLength = b[L::MaxMsgLength.offset];
  r.BulletinMode = b[L::BulletinMode.offset];
  return r;
}

ConfigBytes ConfigRecord::ToBytes() const {
  ConfigBytes out = raw;
  uint8_t* b = out.data();
  PutChars(b, L::FileBanner, FileBanner, ' ');
  b[L::BannerStop.offset] = BannerStop;
  b[L::StrikeSymbol.offset] = static_cast<uint8_t>(StrikeSymbol);
  PutString(b, L::BbsName, BbsName);
  PutString(b, L::SysopName, SysopName);
  PutString(b, L::BulletinFile, BulletinFile);
  PutString(b, L::DatabaseFile, DatabaseFile);
  PutString(b, L::CrString, CrString);
  PutString(b, L::NoAbortString, NoAbortString);
  PutString(b, L::DelayString, DelayString);
  PutString(b, L::HeaderText, HeaderText);
  b[L::PickAlias.offset] = PickAlias;
  b[L::GetRaAlias.offset] = GetRaAlias;
  b[L::DefinedEmotion.offset] = DefinedEmotion;
  b[L::PipeCodes.offset] = PipeCodes;
  b[L::NoteCensoring.offset] = NoteCensoring;
  b[L::RandomExpressions.offset] = RandomExpressions;
  b[L::AllowDisconnect.offset] = AllowDisconnect;
  b[L::CheckAlias.offset] = CheckAlias;
  b[L::CtrlCodesAllowed.offset] = CtrlCodesAllowed;
  b[L::UseEnterPrompt.offset] = UseEnterPrompt;
  b[L::ScreenClears.offset] = ScreenClears;
  b[L::ColorLinesDark.offset] = ColorLinesDark;
  b[L::ColorLinesLight.offset] = ColorLinesLight;
  b[L::ColorHeaderText.offset] = ColorHeaderText;
  b[L::ColorHeaderBackground.offset] = ColorHeaderBackground;
  b[L::ColorMessageText.offset] = ColorMessageText;
  b[L::ColorUserName.offset] = ColorUserName;
  b[L::ColorClock.offset] = ColorClock;
  b[L::ColorDate.offset] = ColorDate;
  b[L::ColorBlocks.offset] = ColorBlocks;
  b[L::Reserved.offset] = Reserved;
  // A short value keeps the bytes already there: the border set is always six characters.
  PutCharsOver(b, L::LineType, LineType);
  PutU16(b, L::SysopSecurity.offset, SysopSecurity);
  b[L::MaxMsgLength.offset] = MaxMsgLength;
  b[L::BulletinMode.offset] = BulletinMode;
  return out;
}

ConfigRecord DefaultConfigRecord(std::string_view programName, std::string_view programVersion,
                                 std::string_view programAuthor) {
  ConfigRecord r;
  std::string banner = "\xFA ";
  banner.append(programName).append(" v").append(programVersion);
  banner.append(" - Configuration File - By ").append(programAuthor);
  r.FileBanner = PadBanner(banner, L::FileBanner.size);
  r.BannerStop = kBannerStopByte;
  r.StrikeSymbol = '*';
  r.BbsName = "Noname BBS";
  r.SysopName = "System Operator";
  r.BulletinFile = "NEWS";
  std::string db(programName);
  for (char& c : db) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  r.DatabaseFile = db + ".DAT";
  r.CrString = "\x01";
  r.NoAbortString = "\x02";
  r.DelayString = "\x17";
  r.HeaderText = "";
  r.PickAlias = 1;
  r.GetRaAlias = 0;
  r.DefinedEmotion = 0;
  r.PipeCodes = 1;
  r.NoteCensoring = 1;
  r.RandomExpressions = 1;
  r.AllowDisconnect = 1;
  r.CheckAlias = 1;
  r.CtrlCodesAllowed = 0;
  r.UseEnterPrompt = 1;
  r.ScreenClears = 1;
  r.ColorLinesDark = 1;
  r.ColorLinesLight = 9;
  r.ColorHeaderText = 11;
  r.ColorHeaderBackground = 1;
  r.ColorMessageText = 7;
  r.ColorUserName = 14;
  r.ColorClock = 14;
  r.ColorDate = 14;
  r.ColorBlocks = 12;
  r.Reserved = 0;
  r.LineType = std::string(LineTypeSingle);
  r.SysopSecurity = 64000;
  r.MaxMsgLength = 10;
  r.BulletinMode = 1;
  return r;
}
