#include "door/drop_choice.h"

#include <cctype>

#include "common/string_utils.h"
#include "door/door32_sys.h"
#include "door/door_paths.h"
#include "door/door_sys.h"
#include "platform/dos/dos.h"
#include "platform/dos/text_file.h"
#include "platform/platform.h"

namespace {

const char kFormatList[] = "DORINFO1.DEF, DOOR32.SYS or DOOR.SYS";

// "COM1", "com0:": a port as DORINFO1.DEF line 4 and DOOR.SYS line 1 write it.
bool IsPortLine(const std::string& line) {
  return line.size() >= 4 && UpperCase(line.substr(0, 3)) == "COM" &&
         std::isdigit(static_cast<unsigned char>(line[3]));
}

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
  if (name.size() == 12 && name.compare(0, 7, "DORINFO") == 0 && name.compare(8, 4, ".DEF") == 0 &&
      std::isalnum(static_cast<unsigned char>(name[7])))
    return DropFormat::kDorinfo;
  return std::nullopt;
}

// A file of another name is known by its lines: DORINFO1.DEF has its port on line 4, DOOR.SYS
// on line 1, and DOOR32.SYS starts with two numbers.
std::optional<DropFormat> FormatByContent(const std::string& path) {
  std::vector<std::string> lines = plat::ReadTextLines(plat::Pc().dos(), path, 4, kDropLineBytes)
                                       .value_or(std::vector<std::string>{});
  if (lines.size() >= 4 && IsPortLine(lines[3])) return DropFormat::kDorinfo;
  if (!lines.empty() && IsPortLine(lines[0])) return DropFormat::kDoorSys;
  if (lines.size() >= 2 && IsWholeNumber(lines[0]) && IsWholeNumber(lines[1]))
    return DropFormat::kDoor32;
  return std::nullopt;
}

struct FormatReader {
  std::optional<DropFields> (*read)(const std::string& path);
  int linesNeeded;
  const char* needs;  // "the door needs ..."
};

FormatReader ReaderOf(DropFormat format) {
  switch (format) {
    case DropFormat::kDoor32: return {&ReadDoor32, kDoor32Lines, "all 11"};
    case DropFormat::kDoorSys: return {&ReadDoorSys, kDoorSysLines, "the first 20"};
    case DropFormat::kDorinfo: break;
  }
  return {&ReadDorinfo, kDorinfoLines, "all 12"};
}

}  // namespace

const char* DropFormatName(DropFormat format) {
  switch (format) {
    case DropFormat::kDoor32: return "DOOR32.SYS";
    case DropFormat::kDoorSys: return "DOOR.SYS";
    case DropFormat::kDorinfo: break;
  }
  return "DORINFO1.DEF";
}

DropChoice ChooseDropFile(const std::string& dropDir, const std::optional<std::string>& named) {
  DropChoice choice;
  if (named) {
    choice.path = *named;
    choice.format = FormatByName(*named);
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

CallerChoice ChooseCaller(const std::vector<std::string>& args,
                          const std::optional<plat::LinkSpec>& given) {
  CallerChoice c;
  // A drop parameter that names a file makes that file's directory the drop directory.
  std::optional<std::string> named;
  if (std::optional<std::string> drop = DropParameter(args)) {
    if (!drop->empty() && plat::Pc().dos().FileExists(*drop)) {
      std::size_t cut = drop->find_last_of("\\/");
      c.dropDir = cut == std::string::npos ? "" : drop->substr(0, cut + 1);
      named = drop;
    } else {
      c.dropDir = WithSeparator(*drop);
    }
  }
  c.file = ChooseDropFile(c.dropDir, named);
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
  if (c.fields.LinesFound < reader.linesNeeded) {
    c.refusal = {"\xFA " + c.file.path + " is incomplete \xFA",
                 "\xFA It holds " + std::to_string(c.fields.LinesFound) +
                     " lines; the door needs " + reader.needs + " \xFA"};
    return c;
  }
  c.link = ChooseCallerLink(c.fields, given);
  return c;
}
