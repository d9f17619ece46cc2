#include "door/door_startup.h"

#include <optional>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/file_tests.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "common/time_texts.h"
#include "door/caller_keys.h"
#include "door/door_lists.h"
#include "door/door_log.h"
#include "door/door_paths.h"
#include "door/door_state.h"
#include "door/door_text.h"
#include "door/drop_choice.h"
#include "door/drop_files.h"
#include "door/note_database.h"
#include "door/sysop_watch.h"
#include "door/title_screen.h"
#include "driver/driver.h"
#include "formats/locked_user_record.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kConfigSize = static_cast<int32_t>(kConfigRecordSize);
constexpr int32_t kLockedUsersSize = static_cast<int32_t>(kLockedUsersFileSize);

[[noreturn]] void Refuse() { throw plat::ProgramExit{0}; }

void ShowBanner() {
  SayLocal("");
  SayLocal("\xF9 " + ProgramName + " v" + ProgramVersion + " - Note To All Users Door \xF9");
  SayLocal("  A note for every caller, from the " + ProgramAuthor);
  SayLocal("");
  ModemPause(550);
}

void CheckConfigFile() {
  std::string path = DoorState.HomeDir + ProgramName + ".Cfg";
  if (!FileExists(path)) {
    SayLocal("\xFA Configuration File not found! Refer to Documentation \xFA");
    if (!DoorState.HomeDir.empty()) SayLocal("\xFA Path: " + DoorState.HomeDir);
    Refuse();
  }
  if (FileSizeOf(path, FileUse::kReadOnly) != kConfigSize) {
    SayLocal("");
    SayLocal("\xFA Version Conflict - " + ProgramName + ".Cfg is not compatible with " +
             ProgramName + " v" + ProgramVersion + " \xFA");
    SayLocal("\xFA You must run BrimConv.EXE if you are upgrading from v0.50. \xFA");
    Refuse();
  }
}

void ReadConfig() {
  plat::DosFile file(plat::Pc().dos(), DoorState.HomeDir + ProgramName + ".Cfg",
                     plat::DosFile::Mode::kReadOnly);
  ConfigBytes bytes;
  file.ReadExact(bytes.data(), bytes.size());
  file.Close();
  Config = ConfigRecord::FromBytes(bytes);
}

void TakeDropFile(const CallerChoice& choice) {
  DoorState.DropDir = choice.dropDir;
  if (choice.refusal.empty()) return;
  for (const std::string& line : choice.refusal) SayLocal(line);
  Refuse();
}

// The BBS alias: the one the drop file carries itself, or that of the EXITINFO.BBS beside a
// DORINFO file.
void TakeBbsAlias(const CallerChoice& choice) {
  if (choice.fields.Alias) {
    if (choice.fields.Alias->empty()) return;
    SetText(DoorState.BbsAlias, WithoutControls(*choice.fields.Alias), kBbsAliasLen);
    DoorState.HaveExitInfo = true;
    return;
  }
  if (choice.file.format != DropFormat::kDorinfo) return;
  std::string path = DoorState.DropDir + "ExitInfo.BBS";
  int32_t size = FileSizeOf(path, FileUse::kReadOnly);
  if (size == kExitInfoSize) {
    SetText(DoorState.BbsAlias, WithoutControls(ReadExitInfoAlias(path)), kBbsAliasLen);
    DoorState.HaveExitInfo = true;
  } else if (size >= 0) {
    SayLocal("\xFA Exitinfo.BBS file is not in RemoteAccess 2.0x format \xFA ");
    ModemPause(1500);
  }
}

void TakeConfig() {
  ReadConfig();
  DoorStateRecord& d = DoorState;
  SetText(d.BbsName, Config.BbsName, kDoorNameLen);
  SetText(d.SysopName, Config.SysopName, kDoorNameLen);
  SetText(d.BulletinBase, BulletinBaseOf(Config.BulletinFile), kBulletinBaseLen);
}

void LoadLists() {
  DoorStateRecord& d = DoorState;
  std::string aliasPath = d.HomeDir + "alias.Cfg";
  if (Config.CheckAlias) {
    // Without an alias.Cfg the check still runs, as with an empty one, so that a caller below
    // sysop level cannot sign with the sysop's name.
    d.AliasList = FileExists(aliasPath) ? ReadAliasList(aliasPath) : std::vector<std::string>{""};
    d.HaveAliasList = true;
  }
  d.MayEnterNote = true;
  std::string lockedPath = d.HomeDir + "NoNote.Cfg";
  if (FileExists(lockedPath)) {
    if (FileSizeOf(lockedPath, FileUse::kReadOnly) != kLockedUsersSize) {
      SayLocal("\xFA The file NoNote.CFG has an invalid file size.");
      SayLocal("\xFA It is either corrupt, or in an invalid format.");
      SayLocal("");
      Refuse();
    }
    if (IsLockedUser(lockedPath, d.FullName)) d.MayEnterNote = false;
  }
}

void CheckCallerAndDatabase() {
  DoorStateRecord& d = DoorState;
  // Any mode but plain text is ANSI: a negative value from a damaged drop file must not reach
  // the driver as an emulation it does not know.
  if (d.GraphicsMode != 0) d.GraphicsMode = 1;
  if (d.GraphicsMode == 0) {
    const std::string sorry =
        "\xFA Sorry, " + ProgramName + " can only be accessed by ANSi Users \xFA";
    SayLocal(sorry);
    if (d.PortNumber != 0) TellCaller({sorry});
    Refuse();
  }
  if (!NoteDatabaseSizeValid()) {
    SayLocal("\xFA " + UpperCase(Config.DatabaseFile) + " is corrupt or invalid \xFA");
    SayLocal("\xFA Please delete it so that " + ProgramName + " can function properly \xFA");
    Refuse();
  }
}

constexpr int32_t kRateOfAnUnratedCaller = 38400;

void OpenCallerLink() {
  DoorStateRecord& d = DoorState;
  // A caller on a COM port whose speed line gives no rate is still a remote caller: the driver
  // serves its link only with a rate, and with none it would neither show the caller anything
  // nor notice the hang-up. The rate BBS packages write for telnet callers stands in.
  int32_t linkRate =
      d.PortNumber != 0 && d.ConnectRate == 0 ? kRateOfAnUnratedCaller : d.ConnectRate;
  OpenLink(d.PortNumber, linkRate, linkRate, d.FullName, d.FullName, d.MinutesLeft,
           static_cast<uint8_t>(d.GraphicsMode), 0);
  DriverStateRecord& s = DriverState;
  s.InactivitySeconds = kDoorInactivitySeconds;
  SetText(s.BoardName, d.BbsName, kCallerNameLen);
  SetText(s.CallerLocation, d.Location, kCallerLocationLen);
  SetText(s.CallerName, d.FullName, kCallerNameLen);
  s.CallerSecurity = d.SecurityLevel;
  SetText(s.BoardSysop, d.SysopName, kCallerNameLen);
  s.PlainLocalMono = false;
  s.IdleWarned = true;
  s.MinuteWarned = true;
  s.CountTime = false;
}

void ReportSystem() {
  switch (DriverState.Multitasker) {
    case MtDesqview:
      WriteStyledLocal("\xFA DESQview Detected (Window " +
                       std::to_string(DriverState.DesqviewWindow) + " ) \xFA");
      break;
    case MtOs2: WriteStyledLocal("\xFA OS/2 Detected \xFA"); break;
    case MtWindows: WriteStyledLocal("\xFA Windows Detected \xFA"); break;
    default: WriteStyledLocal("\xFA No Multitasker Detected \xFA"); break;
  }
  plat::Pc().screen().WriteLn();
  if (DriverState.ShareLoaded) SayLocal("\xFA SHARE detected \xFA");
  ModemPause(300);
}

}  // namespace

void TakeCaller(const DropFields& f) {
  DoorStateRecord& d = DoorState;
  d.PortNumber = PortFromLine(f.PortLine);
  d.MinutesLeft = MinutesFromLine(f.MinutesLine);
  SetText(d.Location, NormaliseLocation(WithoutControls(f.Location)), kDoorNameLen);
  d.ConnectRate = RateFromLine(f.RateLine);
  const std::string first = WithoutControls(f.FirstName), last = WithoutControls(f.LastName);
  const bool keep = f.NamesAsGiven && IsMixedCase(first + last);
  SetText(d.FirstName, keep ? first : NormaliseName(first), kDoorNameLen);
  SetText(d.LastName, keep ? last : NormaliseName(last), kDoorNameLen);
  SetText(d.FullName, JoinFullName(d.FirstName, d.LastName), kDoorNameLen);
  d.GraphicsMode = f.GraphicsMode;
  d.SecurityLevel = f.SecurityLevel;
}

void DoorStartup(const DoorOptions& options, const CallerKnownHook& callerKnown) {
  plat::DosDateTime now = plat::Pc().clock().Now();
  plat::Pc().Randomize(static_cast<uint32_t>(
      ((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.hundredths));
  DriverState.NoPauses = options.noPauses;
  ShowBanner();

  DoorStateRecord& d = DoorState;
  SetText(d.LastMinute, TimeString24(), kLastMinuteLen);
  d.EntryCount = 0;
  d.HomeDir = HomeDirFrom(options.home ? options.home : plat::Pc().dos().GetEnv("QUVEL"));
  d.DropDir.clear();

  CheckConfigFile();
  CallerChoice choice = ChooseCaller(options.args, options.link);
  TakeDropFile(choice);
  if (!choice.link.socketNote.empty()) SayLocal("\xFA " + choice.link.socketNote + " \xFA");
  TakeCaller(choice.fields);
  plat::Pc().ReleaseStream(choice.link.local, choice.link.served.kind == plat::LinkKind::kStdio);
  if (callerKnown) callerKnown(choice.link);
  TakeBbsAlias(choice);
  TakeConfig();
  d.SecurityLevel = LevelOf(choice.fields, Config.SysopSecurity);
  LoadLists();
  StartLog();
  if (!choice.link.socketNote.empty()) LogLine(": " + choice.link.socketNote);
  CheckCallerAndDatabase();
  OpenCallerLink();
  OfferSysopWatch(choice.link, choice.fields.Node);
  ReportSystem();
  StartCallerWaits();
  ShowTitleScreen();
}
