#include "door/setup_check.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/file_tests.h"
#include "door/censor.h"
#include "door/door_lists.h"
#include "door/door_paths.h"
#include "door/door_state.h"
#include "door/door_text.h"
#include "door/drop_choice.h"
#include "door/note_database.h"
#include "driver/driver_state.h"
#include "formats/legacy_config_record.h"
#include "formats/locked_user_record.h"
#include "formats/note_record.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/dos/file_access.h"
#include "platform/link/link_socket.h"
#include "platform/platform.h"

namespace {

// The order in which the door meets what stops it: the first one met is the reason given.
enum class Stop {
  kHome,
  kConfig,
  kDropFile,
  kLink,  // opened as soon as the drop file has told who the caller is
  kAliasList,
  kLockedUsers,
  kLog,
  kAnsi,
  kDatabase,
  kBulletins,  // met only when a note is saved
};

class SetupCheck {
 public:
  // One line: what was looked at, and what was found.
  void Say(const std::string& what, const std::string& found) {
    std::string label = what + ":";
    label.resize(std::max<std::size_t>(label.size() + 1, 16), ' ');
    SayLocal(label + found);
  }
  // A line that names what would stop the door.
  void Stops(Stop stop, const std::string& what, const std::string& found) {
    Say(what, found);
    if (!first_ || stop < first_->stop) first_ = Reason{stop, what + ": " + found};
  }
  [[noreturn]] void End() {
    if (first_) {
      SayLocal("The door would not serve this caller. First reason: " + first_->text);
      throw plat::ProgramExit{1};
    }
    SayLocal("The door would serve this caller.");
    throw plat::ProgramExit{0};
  }

 private:
  struct Reason {
    Stop stop;
    std::string text;
  };
  std::optional<Reason> first_;
};

plat::Dos& TheDos() { return plat::Pc().dos(); }

// The path as it is on the disk, for the sysop to find it.
std::string OnDisk(const std::string& dosPath) { return TheDos().Resolve(dosPath); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Plural(int64_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A refusal of the door's as one line: its lines joined, without their "·" framing.
std::string OneLine(const std::vector<std::string>& lines) {
  std::string text;
  for (std::string line : lines) {
    while (!line.empty() && (line.front() == '\xFA' || line.front() == ' ')) line.erase(0, 1);
    while (!line.empty() && (line.back() == '\xFA' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    if (!text.empty()) text += " ";
    text += line;
  }
  return text;
}

void CheckHome(SetupCheck& check, const DoorOptions& options) {
  const std::optional<std::string> quvel = TheDos().GetEnv("QUVEL");
  DoorState.HomeDir = HomeDirFrom(options.home ? options.home : quvel);
  const std::string& home = DoorState.HomeDir;
  if (home.empty()) {
    check.Say("Home directory", "the current directory, " + TheDos().CurrentDir() +
                                    " (no --home, and QUVEL is not set)");
    return;
  }
  const std::string from = options.home ? "--home" : "QUVEL";
  if (!TheDos().DirExists(home)) {
    check.Stops(Stop::kHome, "Home directory", home + " (from " + from + ") does not exist");
    return;
  }
  check.Say("Home directory", OnDisk(home) + " (from " + from + ")");
}

// True when the configuration was read into Config.
bool CheckConfig(SetupCheck& check) {
  const std::string name = ProgramName + ".Cfg";
  const std::string path = DoorState.HomeDir + name;
  const std::string where = DoorState.HomeDir.empty() ? "the current directory" : "there";
  try {
    if (!FileExists(path)) {
      check.Stops(Stop::kConfig, name, "not found: run brimset in the home directory to make it");
      return false;
    }
    const int32_t size = FileSizeOf(path);
    if (size == static_cast<int32_t>(kLegacyConfigRecordSize)) {
      check.Stops(Stop::kConfig, name,
                  OnDisk(path) + ", 435 bytes: the version 0.50 form; run brimconv " + where);
      return false;
    }
    if (size != static_cast<int32_t>(kConfigRecordSize)) {
      check.Stops(Stop::kConfig, name,
                  OnDisk(path) + ", " + Plural(size, "byte", "bytes") +
                      ": not a configuration of this version (461 bytes)");
      return false;
    }
    plat::DosFile file(TheDos(), path, plat::DosFile::Mode::kReadOnly);
    ConfigBytes bytes;
    file.ReadExact(bytes.data(), bytes.size());
    file.Close();
    Config = ConfigRecord::FromBytes(bytes);
  } catch (const plat::RunError& e) {
    check.Stops(Stop::kConfig, name, e.Report());
    return false;
  }
  check.Say(name, OnDisk(path) + ", 461 bytes (version " + ProgramVersion + "): board " +
                      Quoted(Config.BbsName) + ", sysop " + Quoted(Config.SysopName));
  return true;
}

std::string LinkText(const CallerLink& link, bool given) {
  const plat::LinkSpec& served = link.served;
  const std::string source = given ? " (--link)" : "";
  switch (served.kind) {
    case plat::LinkKind::kStdio:
      return "standard input and output" + (given ? source : std::string(" (the default)"));
    case plat::LinkKind::kSocket:
      return "the inherited socket " + std::to_string(served.fd) + ", raw bytes" + source;
    case plat::LinkKind::kTelnet:
      if (link.fromDropFile)
        return "the socket " + std::to_string(served.fd) +
               " named in the drop file, telnet negotiated by the BBS";
      return "the inherited socket " + std::to_string(served.fd) + ", telnet" + source;
    case plat::LinkKind::kTcp:
      return "a connection to " + plat::HostPortText(served.host, served.port) + source +
             "; not tried, the check opens no link";
    case plat::LinkKind::kListen:
      return "the first telnet client on " + plat::HostPortText(served.host, served.port) + source +
             "; not tried, the check opens no link";
    case plat::LinkKind::kTty: return "the serial device " + served.device + source;
  }
  return "";
}

void CheckLink(SetupCheck& check, const CallerLink& link, bool given) {
  if (link.local) {
    const std::string refusal = plat::Pc().LocalCallerRefusal();
    if (refusal.empty())
      check.Say("Link", "none: the caller sits at this machine's keyboard (COM0)");
    else check.Stops(Stop::kLink, "Link", refusal);
    return;
  }
  if (link.localInFile)
    check.Say("Link",
              "the drop file says the caller is at this machine's keyboard; --link makes "
              "the caller a remote caller on it");
  if (!link.socketNote.empty()) check.Say("Link", link.socketNote);
  std::string why;
  const plat::LinkSpec& served = link.served;
  bool usable = true;
  if (served.kind == plat::LinkKind::kSocket || served.kind == plat::LinkKind::kTelnet) {
    usable = plat::IsConnectedSocket(served.fd, &why);
  } else if (served.kind == plat::LinkKind::kTty) {
    usable = plat::CanUseDevice(served.device, &why);
  }
  if (usable) check.Say("Link", LinkText(link, given));
  else check.Stops(Stop::kLink, "Link", LinkText(link, given) + " cannot be opened: " + why);
}

void CheckCaller(SetupCheck& check, bool haveConfig) {
  const DoorStateRecord& d = DoorState;
  std::string text = Quoted(d.FullName) + ", security " + std::to_string(d.SecurityLevel);
  if (haveConfig) {
    const bool sysop = d.SecurityLevel >= Config.SysopSecurity;
    text += sysop ? " (the sysop: at least " : " (below the sysop's ";
    text += std::to_string(Config.SysopSecurity) + ")";
  }
  text += ", " + Plural(d.MinutesLeft, "minute", "minutes") + " left, ";
  text += d.PortNumber == 0 ? "local" : "remote (COM" + std::to_string(d.PortNumber) + ")";
  if (d.GraphicsMode == 0) {
    check.Stops(Stop::kAnsi, "Caller", text + ", plain text: the door serves ANSI callers only");
    return;
  }
  check.Say("Caller", text + ", ANSI");
}

void CheckBbsAlias(SetupCheck& check, const CallerChoice& choice) {
  if (choice.fields.Alias) {
    check.Say("BBS alias", choice.fields.Alias->empty()
                               ? std::string("none in the drop file")
                               : Quoted(*choice.fields.Alias) + ", from the drop file");
    return;
  }
  if (choice.file.format != DropFormat::kDorinfo) return;
  const std::string path = DoorState.DropDir + "ExitInfo.BBS";
  const int64_t size = FileExists(path) ? FileSizeOf(path) : -1;
  if (size < 0) {
    check.Say("BBS alias", "none: no EXITINFO.BBS beside the drop file");
  } else if (size != kExitInfoSize) {
    check.Say("BBS alias", "none: EXITINFO.BBS is " + Plural(size, "byte", "bytes") +
                               ", not RemoteAccess 2.0x's 2363 (the door says so and goes on)");
  } else {
    check.Say("BBS alias", Quoted(ReadExitInfoAlias(path)) + ", from EXITINFO.BBS");
  }
}

int64_t Used(const std::vector<std::string>& entries) {
  return std::count_if(entries.begin(), entries.end(),
                       [](const std::string& e) { return !e.empty(); });
}

void CheckAliasList(SetupCheck& check) {
  const std::string path = DoorState.HomeDir + "alias.Cfg";
  if (Config.CheckAlias == 0) {
    check.Say("alias.Cfg", "not read: Check Alias is off");
  } else if (!FileExists(path)) {
    check.Say("alias.Cfg", "missing: aliases are checked against the sysop's name only");
  } else {
    check.Say("alias.Cfg", OnDisk(path) + ", " +
                               Plural(Used(ReadAliasList(path)), "entry", "entries") +
                               " used (at most 100)");
  }
}

void CheckCensorList(SetupCheck& check) {
  const std::string path = DoorState.HomeDir + "Censor.Cfg";
  if (Config.NoteCensoring == 0) {
    check.Say("Censor.Cfg", "not read: Note Censoring is off");
  } else if (!FileExists(path)) {
    check.Say("Censor.Cfg", "missing: notes are not censored");
  } else {
    check.Say("Censor.Cfg", OnDisk(path) + ", " +
                                Plural(Used(ReadCensorList(path)), "word", "words") +
                                " used (at most 49)");
  }
}

void CheckLockedUsers(SetupCheck& check, bool callerKnown) {
  const std::string path = DoorState.HomeDir + "NoNote.Cfg";
  if (!FileExists(path)) {
    check.Say("NoNote.Cfg", "missing: no caller is barred from leaving notes");
    return;
  }
  const int32_t size = FileSizeOf(path);
  if (size != static_cast<int32_t>(kLockedUsersFileSize)) {
    check.Stops(Stop::kLockedUsers, "NoNote.Cfg",
                OnDisk(path) + ", " + Plural(size, "byte", "bytes") +
                    ", not 7751: corrupt or of another format");
    return;
  }
  std::string text =
      OnDisk(path) + ", " + std::to_string(Used(ReadLockedNames(path))) + " of 23 slots used";
  if (callerKnown) {
    text += IsLockedUser(path, DoorState.FullName) ? "; the caller is barred from leaving notes"
                                                   : "; the caller may leave notes";
  }
  check.Say("NoNote.Cfg", text);
}

void CheckDatabase(SetupCheck& check) {
  const std::string path = NoteDatabasePath();
  const std::string what = "Note database";
  if (!FileExists(path)) {
    std::string why;
    if (plat::CanWrite(TheDos(), path, &why))
      check.Say(what, OnDisk(path) + ", missing: the first note saved makes it");
    else check.Stops(Stop::kDatabase, what, OnDisk(path) + " cannot be made: " + why);
    return;
  }
  const int64_t size = FileSizeOf(path);
  if (!NoteDatabaseSizeValid()) {
    check.Stops(Stop::kDatabase, what,
                OnDisk(path) + ", " + Plural(size, "byte", "bytes") +
                    ": not a whole number of notes (4109 bytes each); delete it");
    return;
  }
  check.Say(what, OnDisk(path) + ", " +
                      Plural(size / static_cast<int64_t>(kNoteRecordSize), "note", "notes") + " (" +
                      Plural(size, "byte", "bytes") + ")");
}

// replaced: the files are replaced through new files written beside them, as the bulletins are.
void CheckWritable(SetupCheck& check, Stop stop, const std::string& what,
                   const std::vector<std::string>& dosPaths, bool replaced,
                   const std::string& more = "") {
  std::string names;
  for (const std::string& path : dosPaths) {
    std::string why;
    if (!plat::CanWrite(TheDos(), path, &why) ||
        (replaced && !plat::CanReplace(TheDos(), path, &why))) {
      check.Stops(stop, what, OnDisk(path) + " cannot be written: " + why);
      return;
    }
    names += (names.empty() ? "" : " and ") + OnDisk(path);
  }
  check.Say(what, names + ", writable" + more);
}

// Runs one step; a run-time error it meets stops the door there, as the door would stop.
template <typename Step>
void Guarded(SetupCheck& check, Stop stop, const std::string& what, Step step) {
  try {
    step();
  } catch (const plat::RunError& e) {
    check.Stops(stop, what, e.Report());
  }
}

}  // namespace

void RunSetupCheck(const DoorOptions& options) {
  InitCommonUnit();
  ResetDoorState();
  TheDos().LeaveAccessTimes(true);
  SetupCheck check;

  CheckHome(check, options);
  const bool haveConfig = CheckConfig(check);

  std::optional<CallerChoice> choice;
  Guarded(check, Stop::kDropFile, "Drop file", [&] {
    choice = ChooseCaller(options.args, options.link);
    DoorState.DropDir = choice->dropDir;
    if (!choice->refusal.empty()) {
      check.Stops(Stop::kDropFile, "Drop file", OneLine(choice->refusal));
      choice.reset();
      return;
    }
    check.Say("Drop file",
              OnDisk(choice->file.path) + " (" + DropFormatName(*choice->file.format) + ")");
  });
  if (choice) {
    TakeCaller(choice->fields);
    if (haveConfig) DoorState.SecurityLevel = LevelOf(choice->fields, Config.SysopSecurity);
    CheckCaller(check, haveConfig);
    CheckLink(check, choice->link, options.link.has_value());
    Guarded(check, Stop::kDropFile, "BBS alias", [&] { CheckBbsAlias(check, *choice); });
  }

  if (haveConfig) {
    Guarded(check, Stop::kAliasList, "alias.Cfg", [&] { CheckAliasList(check); });
    Guarded(check, Stop::kBulletins, "Censor.Cfg", [&] { CheckCensorList(check); });
  }
  Guarded(check, Stop::kLockedUsers, "NoNote.Cfg",
          [&] { CheckLockedUsers(check, choice.has_value()); });
  const std::string log = DoorState.HomeDir + ProgramName + ".log";
  CheckWritable(check, Stop::kLog, "Log", {log}, false,
                FileExists(log) ? "" : "; the first call makes it");
  if (haveConfig) {
    Guarded(check, Stop::kDatabase, "Note database", [&] { CheckDatabase(check); });
    const std::string base = BulletinBaseOf(Config.BulletinFile);
    CheckWritable(check, Stop::kBulletins, "Bulletins", {base + ".ans", base + ".asc"}, true);
  }
  check.End();
}
