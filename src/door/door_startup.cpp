#include "door/door_startup.h"

#include <optional>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/file_tests.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "common/time_texts.h"
#include "door/call_lines.h"
#include "door/caller_keys.h"
#include "door/carrier_check.h"
#include "door/check_report.h"
#include "door/door_lists.h"
#include "door/door_log.h"
#include "door/door_paths.h"
#include "door/door_state.h"
#include "door/door_steps.h"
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

namespace door {

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::kConfigRecordSize;
using formats::kLockedUsersFileSize;

using driver::DriverState;
using driver::DriverStateRecord;
using driver::kCallerLocationLen;
using driver::kCallerNameLen;
using driver::ModemPause;
using driver::MtDesqview;
using driver::MtOs2;
using driver::MtWindows;
using driver::OpenLink;
using driver::SetText;

using common::BulletinBaseOf;
using common::Config;
using common::FileExists;
using common::FileSizeOf;
using common::FileUse;
using common::HomeDirFrom;
using common::ProgramAuthor;
using common::ProgramName;
using common::ProgramVersion;
using common::TimeString24;
using common::UpperCase;
using common::WriteStyledLocal;

namespace {

constexpr int32_t kConfigSize = static_cast<int32_t>(kConfigRecordSize);
constexpr int32_t kLockedUsersSize = static_cast<int32_t>(kLockedUsersFileSize);

[[noreturn]] void Refuse(const std::string& why) {
  CallRefused(why);
  throw plat::ProgramExit{0};
}

// A refusal's first line as the system log shows it: without its frame of dots.
std::string Unframed(std::string line) {
  while (!line.empty() && (line.front() == '\xFA' || line.front() == ' ')) line.erase(0, 1);
  while (!line.empty() && (line.back() == '\xFA' || line.back() == ' ')) line.pop_back();
  return line;
}

constexpr int32_t kRateOfAnUnratedCaller = 38400;

// A file another program kept locked for longer than the door waits (a backup, a reader, a
// node stopped in its save): the sysop and the caller are told which, and the door ends with
// DOS's lock violation as its exit code, as a run-time error would. The file is named as the
// file system spells it, so that the sysop can look for the program that holds it.
[[noreturn]] void RefuseLocked(const std::string& file) {
  const std::string line =
      "\xFA " + OnDisk(file) + " is locked by another program: try again later \xFA";
  SayLocal(line);
  if (DoorState.PortNumber != 0) TellCaller({line});
  CallRefused(Unframed(line));
  throw plat::ProgramExit{plat::kErrLockViolation};
}

}  // namespace

std::string HomeDirOf(const DoorOptions& options) {
  return HomeDirFrom(options.home ? options.home : plat::Pc().dos().GetEnv("QUVEL"));
}

std::string ConfigPath() { return DoorState.HomeDir + ProgramName + ".Cfg"; }

int32_t ReadConfigFile() {
  const int32_t size = FileSizeOf(ConfigPath(), FileUse::kReadOnly);
  if (size != kConfigSize) return size;
  plat::DosFile file(plat::Pc().dos(), ConfigPath(), plat::DosFile::Mode::kReadOnly);
  ConfigBytes bytes;
  file.ReadExact(bytes.data(), bytes.size());
  file.Close();
  Config = ConfigRecord::FromBytes(bytes);
  return size;
}

CallerChoice LookAtDropFile(const DoorOptions& options) {
  CallerChoice choice = ChooseCaller(options.args, options.link);
  DoorState.DropDir = choice.dropDir;
  return choice;
}

std::string ExitInfoPath() { return DoorState.DropDir + "ExitInfo.BBS"; }
int32_t ExitInfoSize() { return FileSizeOf(ExitInfoPath(), FileUse::kReadOnly); }

std::string AliasListPath() { return DoorState.HomeDir + "alias.Cfg"; }
std::string LockedUsersPath() { return DoorState.HomeDir + "NoNote.Cfg"; }
int32_t LockedUsersSize() { return FileSizeOf(LockedUsersPath(), FileUse::kReadOnly); }

void DoorBanner(StartupRun& run) {
  plat::DosDateTime now = plat::Pc().clock().Now();
  plat::Pc().Randomize(static_cast<uint32_t>(
      ((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.hundredths));
  DriverState.NoPauses = run.options.noPauses;
  SayLocal("");
  SayLocal("\xF9 " + ProgramName + " v" + ProgramVersion + " - Note To All Users Door \xF9");
  SayLocal("  A note for every caller, from the " + ProgramAuthor);
  SayLocal("");
  ModemPause(550);
  SetText(DoorState.LastMinute, TimeString24(), kLastMinuteLen);
  DoorState.EntryCount = 0;
}

void DoorHome(StartupRun& run) {
  DoorState.HomeDir = HomeDirOf(run.options);
  DoorState.DropDir.clear();
}

void DoorConfig(StartupRun& run) {
  const int32_t size = ReadConfigFile();
  if (size < 0) {
    SayLocal("\xFA Configuration File not found! Refer to Documentation \xFA");
    if (!DoorState.HomeDir.empty()) SayLocal("\xFA Path: " + DoorState.HomeDir);
    Refuse("no Brimlet.Cfg");
  }
  if (size != kConfigSize) {
    SayLocal("");
    SayLocal("\xFA Version Conflict - " + ProgramName + ".Cfg is not compatible with " +
             ProgramName + " v" + ProgramVersion + " \xFA");
    SayLocal("\xFA You must run BrimConv.EXE if you are upgrading from v0.50. \xFA");
    Refuse("Brimlet.Cfg is not of this version");
  }
  run.haveConfig = true;
  DoorStateRecord& d = DoorState;
  SetText(d.BbsName, Config.BbsName, kDoorNameLen);
  SetText(d.SysopName, Config.SysopName, kDoorNameLen);
  d.BulletinBase = BulletinBaseOf(Config.BulletinFile);
}

void DoorDropFile(StartupRun& run) {
  CallerChoice choice = LookAtDropFile(run.options);
  if (!choice.refusal.empty()) {
    for (const std::string& line : choice.refusal) SayLocal(line);
    Refuse(Unframed(choice.refusal.front()));
  }
  if (!choice.link.socketNote.empty()) SayLocal("\xFA " + choice.link.socketNote + " \xFA");
  run.caller = std::move(choice);
}

void DoorCaller(StartupRun& run) {
  TakeCaller(run.caller->fields);
  CallNodeIs(run.caller->fields.Node);
  DoorState.SecurityLevel = LevelOf(run.caller->fields, Config.SysopSecurity);
}

void DoorLink(StartupRun& run) {
  const CallerLink& link = run.caller->link;
  plat::Pc().ReleaseStream(link.local, link.served.kind == plat::LinkKind::kStdio);
  if (run.callerKnown) run.callerKnown(link);
}

// The BBS alias: the one the drop file carries itself, or that of the EXITINFO.BBS beside a
// DORINFO file.
void DoorBbsAlias(StartupRun& run) {
  const CallerChoice& choice = *run.caller;
  if (choice.fields.Alias) {
    if (choice.fields.Alias->empty()) return;
    SetText(DoorState.BbsAlias, WithoutControls(*choice.fields.Alias), kBbsAliasLen);
    DoorState.HaveExitInfo = true;
    return;
  }
  if (choice.file.format != DropFormat::kDorinfo) return;
  const int32_t size = ExitInfoSize();
  if (size == kExitInfoSize) {
    SetText(DoorState.BbsAlias, WithoutControls(ReadExitInfoAlias(ExitInfoPath())), kBbsAliasLen);
    DoorState.HaveExitInfo = true;
  } else if (size >= 0) {
    SayLocal("\xFA Exitinfo.BBS file is not in RemoteAccess 2.0x format \xFA ");
    ModemPause(1500);
  }
}

void DoorAliasList(StartupRun&) {
  DoorStateRecord& d = DoorState;
  if (!Config.CheckAlias) return;
  // Without an alias.Cfg the check still runs, as with an empty one, so that a caller below
  // sysop level cannot sign with the sysop's name.
  d.AliasList =
      FileExists(AliasListPath()) ? ReadAliasList(AliasListPath()) : std::vector<std::string>{""};
  d.HaveAliasList = true;
}

void DoorLockedUsers(StartupRun&) {
  DoorStateRecord& d = DoorState;
  d.MayEnterNote = true;
  const int32_t size = LockedUsersSize();
  if (size < 0) return;
  if (size != kLockedUsersSize) {
    SayLocal("\xFA The file NoNote.CFG has an invalid file size.");
    SayLocal("\xFA It is either corrupt, or in an invalid format.");
    SayLocal("");
    Refuse("NoNote.Cfg has an invalid size");
  }
  if (IsLockedUser(LockedUsersPath(), d.FullName)) d.MayEnterNote = false;
}

void DoorLog(StartupRun& run) {
  StartLog();
  if (!run.caller->link.socketNote.empty()) LogLine(": " + run.caller->link.socketNote);
}

void DoorAnsi(StartupRun&) {
  DoorStateRecord& d = DoorState;
  // Any mode but plain text is ANSI: a negative value from a damaged drop file must not reach
  // the driver as an emulation it does not know.
  if (d.GraphicsMode != 0) d.GraphicsMode = 1;
  if (d.GraphicsMode == 0) {
    const std::string sorry =
        "\xFA Sorry, " + ProgramName + " can only be accessed by ANSi Users \xFA";
    SayLocal(sorry);
    if (d.PortNumber != 0) TellCaller({sorry});
    Refuse("not an ANSI caller");
  }
}

// A save killed in the middle of its record leaves a part record: it is mended before the
// database's size is tested.
void DoorUnfinishedSave(StartupRun&) { FinishUnfinishedNoteSave(); }

void DoorDatabase(StartupRun&) {
  if (NoteDatabaseSizeValid()) return;
  SayLocal("\xFA " + UpperCase(Config.DatabaseFile) + " is corrupt or invalid \xFA");
  SayLocal("\xFA Please delete it so that " + ProgramName + " can function properly \xFA");
  Refuse(UpperCase(Config.DatabaseFile) + " is corrupt or invalid");
}

void DoorOpenLink(StartupRun&) {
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
  // From here on a caller who hangs up while the door waits for a file's lock ends the door.
  plat::Pc().dos().WatchLockWaits(CheckCarrier);
}

void DoorSysopWatch(StartupRun& run) { OfferSysopWatch(run.caller->link, run.caller->fields.Node); }

void DoorSystem(StartupRun&) {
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

void DoorTitle(StartupRun&) {
  StartCallerWaits();
  ShowTitleScreen();
}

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
  StartupRun run{options, callerKnown};
  for (const StartupStep& step : StartupSteps()) {
    if (!step.door) continue;
    try {
      step.door(run);
    } catch (const plat::LockTimeout& e) {
      RefuseLocked(e.file());
    }
  }
}

}  // namespace door
