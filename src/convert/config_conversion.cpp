/*
 * Builds the new configuration record from an old one in three steps: a banner is composed from
 * the program's identity, the shared fields are copied by name, and the remaining ones come from a
 * default record. Of the old banner area only BannerStop is used.
 */
#include "convert/config_conversion.h"

#include "formats/record_bytes.h"

// Fields are assigned one by one because the two records lay them out at different offsets. A
// field added to ConfigRecord needs its own line here, or it keeps whatever a newly constructed
// record holds.
ConfigRecord ConvertLegacyConfig(const LegacyConfigRecord& old, std::string_view programName,
                                 std::string_view programVersion, std::string_view programAuthor) {
  // Built from scratch: the bytes after every string's value are zeros.
  ConfigRecord r;
  std::string banner(programName);
  banner.append(" v").append(programVersion).append(" \xED Configuration File By ");
  banner.append(programAuthor);
  // The banner is fitted to the full size of its field, so a short text leaves no gap before
  // BannerStop.
  r.FileBanner = record_bytes::PadBanner(banner, config_layout::FileBanner.size);
  r.BannerStop = old.BannerStop;
  r.BbsName = old.BbsName;
  r.SysopName = old.SysopName;
  r.BulletinFile = old.BulletinFile;
  r.DatabaseFile = old.DatabaseFile;
  r.CrString = old.CrString;
  r.HeaderText = old.HeaderText;
  r.PickAlias = old.PickAlias;
  r.GetRaAlias = old.GetRaAlias;
  r.DefinedEmotion = old.DefinedEmotion;
  r.PipeCodes = old.PipeCodes;
  r.NoteCensoring = old.NoteCensoring;
  r.RandomExpressions = old.RandomExpressions;
  r.AllowDisconnect = old.AllowDisconnect;
  r.CheckAlias = old.CheckAlias;
  r.CtrlCodesAllowed = old.CtrlCodesAllowed;
  r.UseEnterPrompt = old.UseEnterPrompt;
  r.ColorLinesDark = old.ColorLinesDark;
  r.ColorLinesLight = old.ColorLinesLight;
  r.ColorHeaderText = old.ColorHeaderText;
  r.ColorHeaderBackground = old.ColorHeaderBackground;
  r.ColorMessageText = old.ColorMessageText;
  r.ColorUserName = old.ColorUserName;
  r.ColorClock = old.ColorClock;
  r.ColorDate = old.ColorDate;
  r.ColorBlocks = old.ColorBlocks;
  r.Reserved = old.Reserved;
  r.LineType = old.LineType;
  r.SysopSecurity = old.SysopSecurity;

  // The fields version 0.50 did not have take the values of a new configuration.
  const ConfigRecord fresh = DefaultConfigRecord(programName, programVersion, programAuthor);
  // Taken from the routine that makes new configurations, so a changed default there reaches
  // converted files too.
  r.StrikeSymbol = fresh.StrikeSymbol;
  r.NoAbortString = fresh.NoAbortString;
  r.DelayString = fresh.DelayString;
  r.ScreenClears = fresh.ScreenClears;
  r.MaxMsgLength = fresh.MaxMsgLength;
  r.BulletinMode = fresh.BulletinMode;
  return r;
}
