/*
 * Walks the door's start-up steps and reports what each would meet. RunSetupCheck hands one
 * StartupRun and one CheckReport to each step's check, which adds a line with Say or a reason not
 * to serve with Stops. The checks build on each other through DoorState, Config and the run:
 * CheckHome sets the directory that later paths start from, CheckConfig sets haveConfig,
 * CheckDropFile sets caller, and CheckUnfinishedSave sets a flag that CheckDatabase reads. Checks
 * that need a configuration or caller that was not found return without a line, so the steps must
 * keep that order.
 */
#include "door/setup_check.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/file_tests.h"
#include "common/save_journal.h"
#include "door/bbsdev_drp.h"
#include "door/censor.h"
#include "door/check_report.h"
#include "door/check_steps.h"
#include "door/door_lists.h"
#include "door/door_paths.h"
#include "door/door_state.h"
#include "door/door_steps.h"
#include "door/drop_choice.h"
#include "door/note_database.h"
#include "formats/legacy_config_record.h"
#include "formats/locked_user_record.h"
#include "formats/note_record.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/file_access.h"
#include "platform/link/link_socket.h"
#include "platform/link/link_spec.h"
#include "platform/platform.h"
#include "platform/watch_client.h"
#include "platform/watch_point.h"
#include "platform/watch_protocol.h"

namespace door {

using formats::kConfigRecordSize;
using formats::kLegacyConfigRecordSize;
using formats::kLockedUsersFileSize;
using formats::kNoteRecordSize;

using common::BulletinBaseOf;
using common::Config;
using common::FileExists;
using common::FileSizeOf;
using common::InitCommonUnit;
using common::ProgramName;
using common::ProgramVersion;
using common::SaveJournalPath;

namespace {

plat::Dos& TheDos() { return plat::Pc().dos(); }

// Quotes inside the text are not escaped: the result is for a person to read, not for a program to
// parse.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Only 1 takes the singular: "1 byte", but "0 bytes" and "4209 bytes".
std::string Plural(int64_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A directory as the sysop gave it: as the disk spells it when it is there, else as given.
std::string ShownDir(const std::string& dosDir, const std::string& given) {
  return TheDos().DirExists(dosDir) ? OnDisk(dosDir) : ShownText(given);
}

// The folder a relative path of the door's is taken from, for the sysop to know which.
std::string CurrentDirText() { return ShownText(TheDos().CurrentDir()); }

// A refusal of the door's as one line: its lines joined, without their "·" framing, the drop
// file's DOS path shown as the disk spells it.
std::string OneLine(const std::vector<std::string>& lines, const std::string& dosPath) {
  std::string text;
  // Each line is taken as a copy, because the trimming below eats it from both ends while the list
  // itself is const.
  for (std::string line : lines) {
    while (!line.empty() && (line.front() == '\xFA' || line.front() == ' ')) line.erase(0, 1);
    while (!line.empty() && (line.back() == '\xFA' || line.back() == ' ')) line.pop_back();
    // A line of nothing but dots and spaces is empty by now. Skipping it avoids a stray ": " and
    // keeps line[0] below valid.
    if (line.empty()) continue;
    if (!text.empty()) {
      text += ": ";
      // A joined line goes on after a colon, so its capital is dropped: "Cannot read it" and "Call
      // the sysop" become "Cannot read it: call the sysop". The cast is needed because tolower is
      // undefined for a negative char, which CP437 letters above 127 can be.
      line[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    }
    text += line;
  }
  // An empty path must not get this far: find would match it at position 0 and put a path in front
  // of the text. Only the first place the path occurs is replaced.
  if (!dosPath.empty()) {
    const std::size_t at = text.find(dosPath);
    if (at != std::string::npos) text.replace(at, dosPath.size(), OnDisk(dosPath));
  }
  return text;
}

// Counts the entries that are not empty, so blank slots of a list with fixed places are left out.
int64_t Used(const std::vector<std::string>& entries) {
  return std::count_if(entries.begin(), entries.end(),
                       [](const std::string& e) { return !e.empty(); });
}

// The drop parameter as the sysop typed it (the door keeps it upper-cased).
std::optional<std::string> DropParameterAsGiven(const std::vector<std::string>& args) {
  // Where the parameter is given more than once, the last one wins. A bare "/D:" yields an empty
  // string, which is not the same as no value: NoDropFileText takes "no value" to mean that the
  // sysop gave no /D: at all.
  std::optional<std::string> given;
  for (const std::string& arg : args)
    if (arg.size() >= 3 && (arg[0] == '/' || arg[0] == '-') && (arg[1] == 'D' || arg[1] == 'd') &&
        arg[2] == ':')
      given = arg.substr(3);
  return given;
}

// No drop file was found: why, in the words of what the sysop can change.
std::string NoDropFileText(const StartupRun& run) {
  // CheckDropFile calls this after LookAtDropFile. The causes are ruled out from the outside in:
  // no parameter, no such directory, a directory that cannot be read, several candidates, and last
  // a directory with nothing usable in it.
  const std::string& dir = DoorState.DropDir;
  const std::optional<std::string> given = DropParameterAsGiven(run.options.args);
  const char* looks =
      "the door looks for DORINFO1.DEF (or the only DORINFOx.DEF), DOOR32.SYS and "
      "DOOR.SYS there";
  if (!given) {
    return "no /D: given, and the current directory " + CurrentDirText() +
           " holds no drop file: " + looks;
  }
  // An empty DropDir means the current directory, which needs no test that it exists.
  if (!dir.empty() && !TheDos().DirExists(dir))
    return "/D:" + ShownText(*given) + ": no such file or directory";
  // "." stands for the empty DropDir here, as the test and the message both need a directory to
  // name.
  if (std::string why; !plat::CanLookIn(TheDos(), dir.empty() ? "." : dir, &why))
    return CannotLookIn(ShownDir(dir.empty() ? "." : dir, *given), why);
  const std::vector<std::string> dorinfos = DorinfoFiles(dir);
  const std::string shown = ShownDir(dir.empty() ? "." : dir, *given);
  // Several numbered files leave the choice open, so all are listed for the sysop to pick from:
  // "holds 2 DORINFOx.DEF files (DORINFO2.DEF, dorinfo3.def)".
  if (dorinfos.size() > 1) {
    std::string names;
    for (const std::string& name : dorinfos) names += (names.empty() ? "" : ", ") + name;
    return shown + " holds " + std::to_string(dorinfos.size()) + " DORINFOx.DEF files (" + names +
           ") and no DORINFO1.DEF: name one with /D:";
  }
  return "no drop file in " + shown + ": " + looks;
}

// Words for the link in link.served. When given is true, " (--link)" tells the sysop that the link
// came from the option and not from the drop file or the default.
std::string LinkText(const CallerLink& link, bool given) {
  const plat::LinkSpec& served = link.served;
  const std::string source = given ? " (--link)" : "";
  // There is no default case, so a compiler that warns of unhandled enum values will point here
  // when a LinkKind is added. Until it has a case, such a kind gives the empty text at the end.
  switch (served.kind) {
    case plat::LinkKind::kStdio:
      return "standard input and output" + (given ? source : std::string(" (the default)"));
    case plat::LinkKind::kSocket:
      return "the inherited socket " + std::to_string(served.fd) + ", raw bytes" + source;
    case plat::LinkKind::kTelnet:
      // A socket from the drop file gets words of its own, without the --link source.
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

// How the caller is reached, as the drop file says it.
std::string CallerKindText(const CallerChoice& choice) {
  const DropFields& f = choice.fields;
  // Tested before PortNumber, where 0 means the keyboard, so that a caller moved onto a --link is
  // not described as local.
  if (choice.link.localInFile) return "remote on the --link given (the drop file says local)";
  if (DoorState.PortNumber == 0) return "local, at this machine's keyboard";
  // BBSDEV.DRP is told by what its fields hold: a socket handle first, then another named link,
  // and stdio when it has neither.
  if (choice.file.format == DropFormat::kBbsdev) {
    if (f.SocketHandle)
      return "remote, on the socket " + std::to_string(*f.SocketHandle) +
             " the drop file names (BBSDEV.DRP comm type socket)";
    if (f.OtherLink) return "remote (BBSDEV.DRP comm type " + *f.OtherLink + ")";
    return "remote, on standard input and output (BBSDEV.DRP comm type stdio)";
  }
  // With BBSDEV.DRP dealt with above, only DOOR32.SYS has a comm type to show; the other formats
  // are told by port number, as in "remote (COM1)".
  if (choice.file.format != DropFormat::kDoor32)
    return "remote (COM" + std::to_string(DoorState.PortNumber) + ")";
  // A comm type the file lacks becomes -1, which matches neither 2 nor 1 and so falls to the
  // general line at the end.
  const int type = f.CommType.value_or(-1);
  const std::string handle = f.SocketHandle ? std::to_string(*f.SocketHandle) : "";
  const std::string source = " (DOOR32.SYS comm type " + std::to_string(type) + ")";
  // Both the type and a handle are needed. Type 2 without a handle goes to the last line and reads
  // "remote (DOOR32.SYS comm type 2), no handle". Handle 0 is a handle like others, since the test
  // is on its text.
  if (type == 2 && !handle.empty())
    return "remote, a telnet caller on the socket " + handle + " the drop file names" + source;
  if (type == 1) return "remote, a serial caller" + source;
  return "remote" + source + (handle.empty() ? ", no handle" : ", handle " + handle);
}

// A character set as --charset spells it: "cp437", "utf8".
std::string OptionSpelling(plat::CallerCharset charset) {
  std::string spelling;
  for (char c : plat::CallerCharsetName(charset))
    if (c != '-') spelling += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return spelling;
}

// Whether files a relative name points at are found from the current directory.
std::string RelativeText(const std::string& dosPath) {
  // A name is absolute when it begins with a slash or backslash, or has a colon as its second
  // character, as "C:\NEWS" has. "News" is relative and gets the note; so is an empty name.
  const bool absolute = !dosPath.empty() && (dosPath[0] == '/' || dosPath[0] == '\\' ||
                                             (dosPath.size() >= 2 && dosPath[1] == ':'));
  if (absolute) return "";
  return " (" + Quoted(dosPath) + " is relative to the current directory " + CurrentDirText() +
         ", where the door is started)";
}

}  // namespace

void CheckHome(StartupRun& run, CheckReport& report) {
  // Keeps the sysop's own spelling for the message, with --home going before QUVEL. The message
  // for a missing directory dereferences it, which relies on HomeDirOf giving a non-empty home
  // only when one of the two is set.
  const std::optional<std::string> given =
      run.options.home ? run.options.home : TheDos().GetEnv("QUVEL");
  // Stored in DoorState because later checks build paths from it. CheckLog and CheckCensorList put
  // a file name straight after it, so it must be empty or end in a separator.
  DoorState.HomeDir = HomeDirOf(run.options);
  const std::string& home = DoorState.HomeDir;
  // An empty home is no error: files are then looked for in the current directory.
  if (home.empty()) {
    report.Say("the current directory, " + CurrentDirText() + " (no --home, and QUVEL is not set)");
    return;
  }
  const std::string from = run.options.home ? "--home" : "QUVEL";
  if (!TheDos().DirExists(home)) {
    report.Stops(ShownText(*given) + " (from " + from + ") does not exist: give " + from +
                 " the directory that holds Brimlet.Cfg");
    return;
  }
  std::string why;
  // Asked only once the directory is known to exist, so that one closed to the door is not
  // reported as missing.
  if (!plat::CanLookIn(TheDos(), home, &why)) {
    report.Stops(CannotLookIn(OnDisk(home) + " (from " + from + ")", why));
    return;
  }
  report.Say(OnDisk(home) + " (from " + from + ")");
}

void CheckConfig(StartupRun& run, CheckReport& report) {
  const std::string where =
      DoorState.HomeDir.empty() ? "the current directory" : OnDisk(DoorState.HomeDir);
  // The size does all the sorting here: negative for no file, 435 bytes for the 0.50 form, 461 for
  // the present one, and anything else is refused.
  const int32_t size = ReadConfigFile();
  const std::string path = OnDisk(ConfigPath());
  if (size < 0) {
    report.Stops("not found in " + where + ": run brimset there to make it");
    return;
  }
  // Comes before the general size test; otherwise a sysop with an old file would be told it is
  // wrong and not that brimconv converts it.
  if (size == static_cast<int32_t>(kLegacyConfigRecordSize)) {
    report.Stops(path + ", 435 bytes: the version 0.50 form; run brimconv in " + where);
    return;
  }
  if (size != static_cast<int32_t>(kConfigRecordSize)) {
    report.Stops(path + ", " + Plural(size, "byte", "bytes") +
                 ": not a configuration of this version (461 bytes)");
    return;
  }
  // Set only for a record of the right size. The checks that read Config's settings look at this
  // flag first, so they never speak from a configuration that was refused.
  run.haveConfig = true;
  report.Say(path + ", 461 bytes (version " + ProgramVersion + "): board " +
             Quoted(Config.BbsName) + ", sysop " + Quoted(Config.SysopName));
}

void CheckDropFile(StartupRun& run, CheckReport& report) {
  CallerChoice choice = LookAtDropFile(run.options);
  const std::optional<std::string> bbsdev = TheDos().GetEnv(kBbsdevVariable);
  // No path and no BBSDEV_DRP means nothing was found. When the variable is set, the refusal in
  // choice tells what is wrong with the file it names, so the search text would mislead. A
  // variable set to nothing counts as not set.
  if (choice.file.path.empty() && !(bbsdev && !bbsdev->empty())) {
    report.Stops(NoDropFileText(run));
    return;
  }
  // A file was named or found but cannot be used. run.caller stays empty, so the checks of the
  // caller, the link and the character set add no lines.
  if (!choice.refusal.empty()) {
    report.Stops(OneLine(choice.refusal, choice.file.path));
    return;
  }
  report.Say(OnDisk(choice.file.path) + " (" + DropFormatName(*choice.file.format) +
             (choice.file.fromEnvironment ? std::string(", named by ") + kBbsdevVariable : "") +
             ")");
  // Moved last, after the report line has read the path and format out of choice.
  run.caller = std::move(choice);
}

void CheckCaller(StartupRun& run, CheckReport& report) {
  if (!run.caller) return;
  // Puts the drop file's fields into DoorState, which the rest of this check and later ones read:
  // the locked users by FullName, the ANSI check by GraphicsMode.
  TakeCaller(run.caller->fields);
  // The level depends on the sysop's level in the configuration, so it is worked out only when one
  // was read.
  if (run.haveConfig) DoorState.SecurityLevel = LevelOf(run.caller->fields, Config.SysopSecurity);
  const DoorStateRecord& d = DoorState;
  std::string text = Quoted(d.FullName) + ", security " + std::to_string(d.SecurityLevel);
  if (run.haveConfig) {
    // Equal is enough: 90 against 90 is the sysop, while 100 against 64000 is below.
    const bool sysop = d.SecurityLevel >= Config.SysopSecurity;
    text += sysop ? " (the sysop: at least " : " (below the sysop's ";
    text += std::to_string(Config.SysopSecurity) + ")";
  }
  text += ", " + Plural(d.MinutesLeft, "minute", "minutes") + " left, ";
  text += CallerKindText(*run.caller);
  // Plain text is only mentioned here. CheckAnsi refuses it at its own step, so that the reasons
  // come in the door's order.
  text += d.GraphicsMode == 0 ? ", plain text" : ", ANSI";
  report.Say(text);
}

void CheckLink(StartupRun& run, CheckReport& report) {
  if (!run.caller) return;
  const CallerLink& link = run.caller->link;
  const bool given = run.options.link.has_value();
  // A local caller has no link to test. What counts is whether this machine can serve one, and an
  // empty refusal means that it can.
  if (link.local) {
    const std::string refusal = plat::Pc().LocalCallerRefusal();
    if (refusal.empty()) report.Say("none: the caller sits at this machine's keyboard (COM0)");
    else report.Stops(refusal);
    return;
  }
  // An extra line, not a refusal: the check goes on to test the link that was given.
  if (link.localInFile)
    report.Say(
        "the drop file says the caller is at this machine's keyboard; --link makes the "
        "caller a remote caller on it");
  // The note tells of a change the door makes by itself, such as serving on standard input and
  // output when the drop file's socket is not open. It does not stop the call.
  if (!link.socketNote.empty()) report.Say(link.socketNote);
  std::string why;
  const plat::LinkSpec& served = link.served;
  // Stays true for standard input and output, for a connection and for a listener: none of these
  // is tested here. Sockets and serial devices exist already and can be looked at.
  bool usable = true;
  if (served.kind == plat::LinkKind::kSocket || served.kind == plat::LinkKind::kTelnet) {
    usable = plat::IsConnectedSocket(served.fd, &why);
  } else if (served.kind == plat::LinkKind::kTty) {
    usable = plat::CanUseDevice(served.device, &why);
  }
  if (usable) report.Say(LinkText(link, given));
  else report.Stops(LinkText(link, given) + " cannot be opened: " + why);
}

void CheckCharset(StartupRun& run, CheckReport& report) {
  if (!run.caller) return;
  const std::optional<plat::CallerCharset>& charset = run.options.charset;
  // Comes first because --charset has no effect for a local caller, and the sysop should hear that
  // it was ignored.
  if (run.caller->link.local) {
    report.Say(std::string("code page 437 on this machine's screen (a local caller)") +
               (charset ? "; --charset is for a remote caller's link and is not used" : ""));
    return;
  }
  // The drop file's character set counts only when the option is absent; --charset wins over it.
  if (!charset && run.caller->link.charset) {
    report.Say(plat::CallerCharsetName(*run.caller->link.charset) +
               " (the drop file's, as no --charset is given)");
    return;
  }
  if (!charset) {
    report.Say("CP437, the door's own bytes unchanged (the default: no --charset)");
    return;
  }
  // From here on charset holds a value, as the branches above have returned for every case without
  // one.
  const std::string option = " (--charset=" + OptionSpelling(*charset) + ")";
  switch (*charset) {
    case plat::CallerCharset::kCp437:
      report.Say("CP437, the door's own bytes unchanged" + option);
      return;
    case plat::CallerCharset::kUtf8:
      report.Say("UTF-8" + option + ": translated on the link both ways; the files stay CP437");
      return;
    case plat::CallerCharset::kAuto:
      // What "auto" comes to depends on the link: a telnet listener can ask its client, while
      // standard input and output cannot and stays with CP437.
      if (plat::SpeaksTelnet(run.caller->link.served.kind))
        report.Say("asked of the caller's telnet client" + option + "; CP437 when it does not say");
      else
        report.Say("CP437" + option + ": only a telnet client can be asked, and this link is none");
      return;
    case plat::CallerCharset::kBoard:
      report.Say("CP437 out, for the board to translate" + option +
                 "; a typed character read as UTF-8 when it is one CP437 has, else as CP437");
      return;
  }
  // Reached only by a character set that has no case above.
  report.Say(plat::CallerCharsetName(*charset) + option);
}

void CheckBbsAlias(StartupRun& run, CheckReport& report) {
  if (!run.caller) return;
  const CallerChoice& choice = *run.caller;
  // An alias can be absent, which means the drop file gave none to read, or present and empty,
  // which means it was given as blank. Only the first goes on to EXITINFO.BBS.
  if (choice.fields.Alias) {
    report.Say(choice.fields.Alias->empty()
                   ? std::string("none in the drop file")
                   : Quoted(*choice.fields.Alias) + ", from the drop file");
    return;
  }
  // Only a DORINFO caller has an alias looked up beside the drop file; other formats without one
  // add no line.
  if (choice.file.format != DropFormat::kDorinfo) return;
  // The size is tested before the alias is read, so that a file of another layout is not read as
  // this one. None of the outcomes stops the call.
  const int32_t size = ExitInfoSize();
  if (size < 0) {
    report.Say("none: no EXITINFO.BBS beside the drop file");
  } else if (size != kExitInfoSize) {
    report.Say("none: " + OnDisk(ExitInfoPath()) + " is " + Plural(size, "byte", "bytes") +
               ", not RemoteAccess 2.0x's 2363 (the door says so and goes on)");
  } else {
    report.Say(Quoted(ReadExitInfoAlias(ExitInfoPath())) + ", from EXITINFO.BBS");
  }
}

void CheckAliasList(StartupRun& run, CheckReport& report) {
  if (!run.haveConfig) return;
  const std::string path = AliasListPath();
  // The switch is tested first: while it is off, a missing list is of no interest to the sysop.
  if (Config.CheckAlias == 0) {
    report.Say("not read: Check Alias is off");
  } else if (!FileExists(path)) {
    report.Say("missing: aliases are checked against the sysop's name only");
  } else {
    report.Say(OnDisk(path) + ", " + Plural(Used(ReadAliasList(path)), "entry", "entries") +
               " used (at most 100)");
  }
}

void CheckLockedUsers(StartupRun& run, CheckReport& report) {
  const int32_t size = LockedUsersSize();
  const std::string path = OnDisk(LockedUsersPath());
  if (size < 0) {
    report.Say("missing: no caller is barred from leaving notes");
    return;
  }
  // A missing file bars nobody, but one of the wrong size stops the door: its slots cannot be told
  // apart, so nothing is read from it.
  if (size != static_cast<int32_t>(kLockedUsersFileSize)) {
    report.Stops(path + ", " + Plural(size, "byte", "bytes") +
                 ", not 7751: corrupt or of another format; move it aside");
    return;
  }
  std::string text =
      path + ", " + std::to_string(Used(ReadLockedNames(LockedUsersPath()))) + " of 23 slots used";
  // FullName is in DoorState because CheckCaller ran earlier; without a caller only the slots are
  // counted.
  if (run.caller) {
    text += IsLockedUser(LockedUsersPath(), DoorState.FullName)
                ? "; the caller is barred from leaving notes"
                : "; the caller may leave notes";
  }
  report.Say(text);
}

void CheckSysopWatch(StartupRun& run, CheckReport& report) {
  if (!run.caller) return;
  const std::string dir = plat::WatchDirFor(plat::WatchHome(DoorState.HomeDir));
  const std::optional<int> node = run.caller->fields.Node;
  std::string why;
  // Without a node, 0 fills its place so that there is a path to test. A failure is only said and
  // never stops the door, which serves the call without a watch.
  if (!plat::CanOfferWatchAt(plat::WatchSocketPath(dir, node.value_or(0)), &why)) {
    report.Say("none: " + ShownText(why) + "; the door serves the call without one");
    return;
  }
  if (!node) {
    std::string path = ShownText(plat::WatchSocketPath(dir, 0));
    // Swaps the 0 put in above for words. The search runs from the end so that a 0 in the
    // directory is left alone: ".../1000/brimlet-node0.sock" keeps its 1000.
    path.replace(path.rfind('0'), 1, "<process id>");
    report.Say(path + ": the drop file names no node (brimlet --watch lists the door)");
    return;
  }
  const std::string path = plat::WatchSocketPath(dir, *node);
  // Another door already answers for this node. That is no refusal, as the door falls back on its
  // process id.
  if (plat::DoorAnswersAt(path)) {
    report.Say(ShownText(path) +
               " is another door's: this one would take its process id for a "
               "node (brimlet --watch lists it)");
    return;
  }
  report.Say(ShownText(path) + ", for brimlet --watch=" + std::to_string(*node));
}

void CheckLog(StartupRun&, CheckReport& report) {
  const std::string path = DoorState.HomeDir + ProgramName + ".log";
  std::string why;
  // Asks whether the log could be written without opening it for a line. Needs neither
  // configuration nor caller, so this is reported on every run.
  if (!plat::CanWrite(TheDos(), path, &why)) {
    report.Stops(CannotWrite(OnDisk(path), why));
    return;
  }
  report.Say(OnDisk(path) + ", writable" + (FileExists(path) ? "" : "; the first call makes it"));
}

void CheckAnsi(StartupRun& run, CheckReport& report) {
  // An ANSI caller gets no line at all: this step speaks only when it refuses.
  if (!run.caller || DoorState.GraphicsMode != 0) return;
  report.Stops(
      "the caller is plain text: the door serves ANSI callers only (it logs the call, "
      "then ends)");
}

void CheckUnfinishedSave(StartupRun& run, CheckReport& report) {
  if (!run.haveConfig) return;
  const std::string journal = SaveJournalPath(NoteDatabasePath());
  // Must be settled before CheckDatabase, which judges a database of odd size by this flag. The
  // journal's mere presence sets it; its contents are not read.
  run.unfinishedSave = FileExists(journal);
  if (!run.unfinishedSave) return;
  report.Say(OnDisk(journal) +
             ": a save was cut short; the door finishes or undoes it before it "
             "tests the database (the check leaves it as it is)");
}

void CheckDatabase(StartupRun& run, CheckReport& report) {
  if (!run.haveConfig) return;
  const std::string path = NoteDatabasePath();
  if (!FileExists(path)) {
    std::string why;
    // A missing database is fine as long as it can be made, so the test turns to whether the first
    // note could be written.
    if (plat::CanWrite(TheDos(), path, &why))
      report.Say(OnDisk(path) + ", missing: the first note saved makes it");
    else report.Stops(CannotWrite(OnDisk(path), why));
    return;
  }
  // Opened as the door opens it, for reading and writing.
  const bool valid = NoteDatabaseSizeValid();
  const int64_t size = FileSizeOf(path);
  // A leftover part of a note is expected after a save cut short. 4209 bytes is one note of 4109
  // and 100 bytes more, which the door mends, so it is not a reason to refuse.
  if (!valid && run.unfinishedSave) {
    report.Say(OnDisk(path) + ", " + Plural(size, "byte", "bytes") +
               ": not a whole number of notes now; the unfinished save is mended first, which "
               "cuts off the part of a note it left");
    return;
  }
  if (!valid) {
    report.Stops(OnDisk(path) + ", " + Plural(size, "byte", "bytes") +
                 ": not a whole number of notes (4109 bytes each); move it aside, and the "
                 "first note saved starts a new one");
    return;
  }
  // The division is exact, since sizes that are not whole notes have returned above: 8218 bytes
  // are 2 notes.
  report.Say(OnDisk(path) + ", " +
             Plural(size / static_cast<int64_t>(kNoteRecordSize), "note", "notes") + " (" +
             Plural(size, "byte", "bytes") + ")");
}

void CheckCensorList(StartupRun& run, CheckReport& report) {
  if (!run.haveConfig) return;
  const std::string path = DoorState.HomeDir + "Censor.Cfg";
  if (Config.NoteCensoring == 0) {
    report.Say("not read: Note Censoring is off");
  } else if (!FileExists(path)) {
    report.Say("missing: notes are not censored");
  } else {
    report.Say(OnDisk(path) + ", " + Plural(Used(ReadCensorList(path)), "word", "words") +
               " used (at most 49)");
  }
}

void CheckBulletins(StartupRun& run, CheckReport& report) {
  if (!run.haveConfig) return;
  const std::string& stored = Config.BulletinFile;
  // The base can differ from what the sysop typed: "NEWS.TXT" gives way to the product name. The
  // files tested and shown are therefore built from the base, and the difference is explained at
  // the end.
  const std::string base = BulletinBaseOf(stored);
  std::string names;
  for (const std::string& dosPath : {base + ".ans", base + ".asc"}) {
    std::string why;
    // Each file must be both writable and replaceable. The second test runs only when the first
    // succeeds, so why holds the reason of the one that failed.
    if (!plat::CanWrite(TheDos(), dosPath, &why) || !plat::CanReplace(TheDos(), dosPath, &why)) {
      report.Stops(CannotWrite(OnDisk(dosPath), why));
      return;
    }
    names += (names.empty() ? "" : " and ") + OnDisk(dosPath);
  }
  std::string text = names + ", writable" + RelativeText(base);
  // Says why the base is not the name the sysop set; when they are the same, nothing is added.
  if (stored.empty()) text += "; Bulletins File is empty, so the product name is the base";
  else if (base != stored)
    text += "; Bulletins File " + Quoted(stored) +
            " has a \".\" among its first 8 characters, so the product name is the base";
  report.Say(text);
}

void RunSetupCheck(const DoorOptions& options) {
  // Both resets come before the first step, because the checks write what they find into DoorState
  // for later ones.
  InitCommonUnit();
  ResetDoorState();
  // Must be set before the first file is read, or that read would already have moved an access
  // time.
  TheDos().LeaveAccessTimes(true);
  CheckReport report;
  StartupRun run{options, nullptr};
  for (const StartupStep& step : StartupSteps()) {
    // Steps that have nothing to look at carry no check and get no line.
    if (!step.check) continue;
    // Names the step before its check runs, so that a refusal from the catch below also stands
    // under the right name.
    report.Begin(step.what);
    // A run-time error the door would meet at this step stops it there.
    try {
      step.check(run, report);
    } catch (const plat::RunError& e) {
      // One failed step does not end the loop: the later ones still run, and the sysop sees all
      // the problems in one go.
      report.Stops(WhatToDo(e));
    }
  }
  // Does not come back: it gives the verdict and ends the program, as the [[noreturn]] in the
  // header requires.
  report.End();
}

}  // namespace door
