#include "formats/legacy_config_record.h"

using namespace record_bytes;
namespace L = legacy_config_layout;

LegacyConfigRecord LegacyConfigRecord::FromBytes(const LegacyConfigBytes& bytes) {
  const uint8_t* b = bytes.data();
  LegacyConfigRecord r;
  r.raw = bytes;
  r.FileBanner = GetChars(b, L::FileBanner);
  r.BannerStop = b[L::BannerStop.offset];
  r.BbsName = GetString(b, L::BbsName);
  r.SysopName = GetString(b, L::SysopName);
  r.BulletinFile = GetString(b, L::BulletinFile);
  r.DatabaseFile = GetString(b, L::DatabaseFile);
  r.CrString = GetString(b, L::CrString);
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
  return r;
}

LegacyConfigBytes LegacyConfigRecord::ToBytes() const {
  LegacyConfigBytes out = raw;
  uint8_t* b = out.data();
  PutChars(b, L::FileBanner, FileBanner, ' ');
  b[L::BannerStop.offset] = BannerStop;
  PutString(b, L::BbsName, BbsName);
  PutString(b, L::SysopName, SysopName);
  PutString(b, L::BulletinFile, BulletinFile);
  PutString(b, L::DatabaseFile, DatabaseFile);
  PutString(b, L::CrString, CrString);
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
  PutCharsOver(b, L::LineType, LineType);
  PutU16(b, L::SysopSecurity.offset, SysopSecurity);
  return out;
}
