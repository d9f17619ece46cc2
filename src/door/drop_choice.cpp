/*
 * Turns the command line, the environment and the drop directory into one CallerChoice.
 * ChooseCaller settles the directory and the file first, then uses the file's format to pick a
 * reader and the line count it must reach, and last lets the fields read decide the link. A step
 * that fails fills refusal and returns at once, so whatever later steps would set keeps its
 * default. Code that calls ChooseCaller must therefore look at refusal before it relies on link.
 */
#include "door/drop_choice.h"

#include <algorithm>
#include <cctype>

#include "common/string_utils.h"
#include "door/bbsdev_drp.h"
#include "door/door32_sys.h"
#include "door/door_paths.h"
#include "door/door_sys.h"
#include "platform/dos/dos.h"
#include "platform/dos/text_file.h"
#include "platform/platform.h"

namespace door {

using common::UpperCase;
using common::WithSeparator;

namespace {

const char kFormatList[] = "DORINFO1.DEF, DOOR32.SYS, DOOR.SYS or BBSDEV.DRP";

// "COM1", "com0:": a port as DORINFO1.DEF line 4 and DOOR.SYS line 1 write it.
bool IsPortLine(const std::string& line) {
  // The length test comes first so that line[3] exists. Nothing is trimmed: "com0:" passes, "
  // COM1" does not.
  return line.size() >= 4 && UpperCase(line.substr(0, 3)) == "COM" &&
         std::isdigit(static_cast<unsigned char>(line[3]));
}

// Blanks around the number and one leading minus are allowed; a blank line or a lone "-" is not a
// number.
bool IsWholeNumber(const std::string& line) {
  std::string text = TrimBlanks(line);
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

std::optional<DropFormat> FormatByName(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/");
  std::string name = UpperCase(cut == std::string::npos ? path : path.substr(cut + 1));
  if (name == "DOOR32.SYS") return DropFormat::kDoor32;
  if (name == "DOOR.SYS") return DropFormat::kDoorSys;
  if (name == "BBSDEV.DRP") return DropFormat::kBbsdev;
  // Seven letters, one letter or digit and ".DEF" make 12 characters, so "dorinfob.def" passes and
  // "DORINFO10.DEF" does not. The length test also keeps name[7] in range.
  if (name.size() == 12 && name.compare(0, 7, "DORINFO") == 0 && name.compare(8, 4, ".DEF") == 0 &&
      std::isalnum(static_cast<unsigned char>(name[7])))
    return DropFormat::kDorinfo;
  return std::nullopt;
}

// "1.0": a version as BBSDEV.DRP's first line gives it.
bool IsVersionLine(const std::string& line) {
  // Split at the first dot, with digits required on both sides: "1.0" passes, while "1." and
  // "1.0.2" fail.
  std::size_t dot = line.find('.');
  auto digits = [](const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
      return std::isdigit(static_cast<unsigned char>(ch));
    });
  };
  return dot != std::string::npos && digits(line.substr(0, dot)) && digits(line.substr(dot + 1));
}

// A file of another name is known by its lines: DORINFO1.DEF has its port on line 4, DOOR.SYS
// on line 1, DOOR32.SYS starts with two numbers and BBSDEV.DRP with its version and a word.
std::optional<DropFormat> FormatByContent(const std::string& path) {
  // Four lines are enough for every test below. A file that cannot be read counts as having no
  // lines and so gets no format.
  std::vector<std::string> lines = plat::ReadTextLines(plat::Pc().dos(), path, 4, kDropLineBytes)
                                       .value_or(std::vector<std::string>{});
  if (lines.size() >= 4 && IsPortLine(lines[3])) return DropFormat::kDorinfo;
  if (!lines.empty() && IsPortLine(lines[0])) return DropFormat::kDoorSys;
  // Lines "2" and "987654" match here. A version such as "1.0" cannot, since its dot is no digit,
  // so it goes on to the BBSDEV.DRP test.
  if (lines.size() >= 2 && IsWholeNumber(lines[0]) && IsWholeNumber(lines[1]))
    return DropFormat::kDoor32;
  if (lines.size() >= 2 && IsVersionLine(lines[0]) && !lines[1].empty() &&
      std::isalpha(static_cast<unsigned char>(lines[1][0])))
    return DropFormat::kBbsdev;
  return std::nullopt;
}

// Supplies the current time, so that this reader has the one-parameter signature FormatReader
// holds.
std::optional<DropFields> ReadBbsdevNow(const std::string& path) {
  return ReadBbsdev(path, plat::Pc().clock().UnixSeconds());
}

// Keeps each reader together with the line count ChooseCaller checks and the words its refusal
// uses; linesNeeded and needs must agree.
struct FormatReader {
  std::optional<DropFields> (*read)(const std::string& path);
  int linesNeeded;
  const char* needs;  // "the door needs ..."
};

FormatReader ReaderOf(DropFormat format) {
  switch (format) {
    case DropFormat::kDoor32: return {&ReadDoor32, kDoor32Lines, "all 11"};
    case DropFormat::kDoorSys: return {&ReadDoorSys, kDoorSysLines, "the first 20"};
    case DropFormat::kBbsdev: return {&ReadBbsdevNow, kBbsdevLines, "all 19"};
    case DropFormat::kDorinfo: break;
  }
  return {&ReadDorinfo, kDorinfoLines, "all 12"};
}

}  // namespace

const char* DropFormatName(DropFormat format) {
  switch (format) {
    case DropFormat::kDoor32: return "DOOR32.SYS";
    case DropFormat::kDoorSys: return "DOOR.SYS";
    case DropFormat::kBbsdev: return "BBSDEV.DRP";
    case DropFormat::kDorinfo: break;
  }
  return "DORINFO1.DEF";
}

DropChoice ChooseDropFile(const std::string& dropDir, const std::optional<std::string>& named) {
  DropChoice choice;
  if (named) {
    choice.path = *named;
    choice.format = FormatByName(*named);
    // The lines are looked at only when the name says nothing. If they fail too, path stays set
    // with no format, which ChooseCaller reports differently from an empty path, where no file was
    // found.
    if (!choice.format) choice.format = FormatByContent(*named);
    return choice;
  }
  plat::Dos& dos = plat::Pc().dos();
  if (std::optional<std::string> dorinfo = FindDorinfo(dropDir)) {
    choice = {*dorinfo, DropFormat::kDorinfo};
  } else if (dos.FileExists(dropDir + "DOOR32.SYS")) {
    choice = {dropDir + "DOOR32.SYS", DropFormat::kDoor32};
  } else if (dos.FileExists(dropDir + "DOOR.SYS")) {
    choice = {dropDir + "DOOR.SYS", DropFormat::kDoorSys};
  }
  return choice;
}

// The order of the checks matters: each one relies on those before it, as the format is
// dereferenced only after it is known to be there, and the fields only after the read succeeded.
CallerChoice ChooseCaller(const std::vector<std::string>& args,
                          const std::optional<plat::LinkSpec>& given) {
  CallerChoice c;
  // A drop parameter that names a file makes that file's directory the drop directory.
  std::optional<std::string> named;
  if (std::optional<std::string> drop = DropParameter(args)) {
    // Only an existing file counts as named: "/BBS/DOOR.SYS" then gives the directory "/BBS/".
    // Anything else is taken for a directory, so a mistyped file name becomes one too.
    if (!drop->empty() && plat::Pc().dos().FileExists(*drop)) {
      std::size_t cut = drop->find_last_of("\\/");
      c.dropDir = cut == std::string::npos ? "" : drop->substr(0, cut + 1);
      named = drop;
    } else {
      c.dropDir = WithSeparator(*drop);
    }
  }
  // The BBSDEV.DRP the BBS names in the environment comes after a file named with /D: and
  // before the files of a drop directory.
  std::optional<std::string> bbsdev = plat::Pc().dos().GetEnv(kBbsdevVariable);
  // An empty variable counts as unset. Once the variable is used, a bad value refuses the start
  // instead of falling back to the drop directory.
  if (!named && bbsdev && !bbsdev->empty()) {
    if (bbsdev->front() != '/') {
      c.refusal = {"\xFA " + std::string(kBbsdevVariable) + " holds \"" + *bbsdev +
                   "\", not the absolute path of a BBSDEV.DRP \xFA"};
      return c;
    }
    if (!plat::Pc().dos().FileExists(*bbsdev)) {
      c.refusal = {"\xFA " + *bbsdev + " (named by " + kBbsdevVariable +
                   ") file can't be found \xFA"};
      return c;
    }
    // Replaces a directory given as the drop parameter. The path starts with '/', so the search
    // always finds a separator; "/BBSDEV.DRP" gives "/".
    c.dropDir = bbsdev->substr(0, bbsdev->find_last_of('/') + 1);
    c.file = {*bbsdev, DropFormat::kBbsdev, true};
  } else {
    c.file = ChooseDropFile(c.dropDir, named);
  }
  if (c.file.path.empty()) {
    c.refusal = {"\xFA " + c.dropDir + "Dorinfo1.Def file can't be found \xFA"};
    return c;
  }
  if (!c.file.format) {
    c.refusal = {"\xFA " + c.file.path + " is not a drop file the door reads (" + kFormatList +
                 ") \xFA"};
    return c;
  }
  FormatReader reader = ReaderOf(*c.file.format);
  std::optional<DropFields> read = reader.read(c.file.path);
  // A FIFO or a device in the drop file's place is no drop file.
  if (!read) {
    c.refusal = {c.file.format == DropFormat::kDorinfo
                     ? "\xFA " + c.dropDir + "Dorinfo1.Def file can't be found \xFA"
                     : "\xFA " + c.file.path + " file can't be found \xFA"};
    return c;
  }
  c.fields = std::move(*read);
  // Tested before the line count, so that the reader's own reason is the one reported.
  if (c.fields.Unusable) {
    c.refusal = {"\xFA " + c.file.path + ": " + *c.fields.Unusable + " \xFA"};
    return c;
  }
  // A DOOR.SYS of 12 lines ends here with "It holds 12 lines; the door needs the first 20". Its
  // other fields were never filled, so they must not be used.
  if (c.fields.LinesFound < reader.linesNeeded) {
    c.refusal = {"\xFA " + c.file.path + " is incomplete \xFA",
                 "\xFA It holds " + std::to_string(c.fields.LinesFound) +
                     " lines; the door needs " + reader.needs + " \xFA"};
    return c;
  }
  // With a link given by the sysop, the file's own link doesn't matter and the caller is accepted.
  if (c.fields.OtherLink && !given) {
    c.refusal = {"\xFA " + c.file.path + ": line 2 is \"" + *c.fields.OtherLink +
                 "\", a link the door cannot open from the drop file; name it with --link "
                 "(a serial line: --link=tty:DEVICE) \xFA"};
    return c;
  }
  // Must follow the refusals above, since it works from fields that are complete only now.
  c.link = ChooseCallerLink(c.fields, given);
  // The sysop's link makes a caller the file calls local a remote caller on that link.
  if (c.link.localInFile) c.fields.PortLine = "COM1";
  return c;
}

}  // namespace door
