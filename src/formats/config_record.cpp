/*
 * Converts the configuration record to and from its byte image through one shared field list, and
 * builds the default record. ToBytes starts from the raw image and lays the current field values
 * over it, so edits belong in the fields.
 */
#include "formats/config_record.h"

namespace formats {

using namespace record_bytes;
namespace L = config_layout;

ConfigRecord ConfigRecord::FromBytes(const ConfigBytes& bytes) {
  ConfigRecord r;
  r.raw = bytes;
  ReadFields(config_fields::kFields, bytes.data(), r);
  return r;
}

ConfigBytes ConfigRecord::ToBytes() const {
  ConfigBytes out = raw;
  WriteFields(config_fields::kFields, *this, out.data());
  return out;
}

ConfigRecord DefaultConfigRecord(std::string_view programName, std::string_view programVersion,
                                 std::string_view programAuthor) {
  ConfigRecord r;
  // The space also ends the hex escape, which would otherwise swallow a following hex digit.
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
    // Bytes outside a to z pass unchanged, whatever the locale, so "Brimlet" becomes "BRIMLET".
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
  // Needs the unsigned 16-bit field: a signed one ends at 32767.
  r.SysopSecurity = 64000;
  r.MaxMsgLength = 10;
  r.BulletinMode = 1;
  return r;
}

}  // namespace formats
