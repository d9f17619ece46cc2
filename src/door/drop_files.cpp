#include "door/drop_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "common/string_utils.h"
#include "door/door_state.h"
#include "platform/errors.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace {

constexpr std::size_t kShortLineLen = 35, kMinutesLineLen = 80;
constexpr int kErrInvalidNumeric = 106;

std::string Cut(const std::string& text, std::size_t max) { return text.substr(0, max); }

// A number read straight from a text line: leading blanks, an optional sign and digits; what
// follows the digits (a BBS package's remark, "1 ANSI") is skipped with the rest of the line.
// Kept to 16 bits as the field it lands in.
int32_t ReadNumberLine(const std::string& line, const std::string& path) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  std::size_t digitsFrom = i;
  uint32_t value = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
    value = (value * 10 + static_cast<uint32_t>(line[i] - '0')) & 0xFFFF;
    ++i;
  }
  if (i == digitsFrom) throw plat::RunError(kErrInvalidNumeric, path);
  return static_cast<int32_t>(negative ? (0x10000 - value) & 0xFFFF : value);
}

}  // namespace

std::optional<std::string> FindDorinfo(const std::string& dropDir) {
  plat::Dos& dos = plat::Pc().dos();
  std::string standard = dropDir + "Dorinfo1.Def";
  if (dos.FileExists(standard)) return standard;
  std::vector<std::string> found;
  for (const std::string& name : dos.Find(dropDir, "DORINFO?.DEF"))
    if (std::isalnum(static_cast<unsigned char>(name[7])) && dos.FileExists(dropDir + name))
      found.push_back(name);
  if (found.size() != 1) return std::nullopt;
  return dropDir + found.front();
}

std::optional<DorinfoFields> ReadDorinfo(const std::string& path) {
  // No field is longer than the minutes line; lines 10 and 11 are numbers.
  std::optional<std::vector<std::string>> read =
      plat::ReadTextLines(plat::Pc().dos(), path, kDorinfoLines, kMinutesLineLen);
  if (!read) return std::nullopt;
  const std::vector<std::string>& lines = *read;
  DorinfoFields f;
  f.LinesFound = static_cast<int>(lines.size());
  if (f.LinesFound < kDorinfoLines) return f;
  f.PortLine = Cut(lines[3], kShortLineLen);
  f.RateLine = Cut(lines[4], kShortLineLen);
  f.FirstName = Cut(lines[6], kDoorNameLen);
  f.LastName = Cut(lines[7], kDoorNameLen);
  f.Location = Cut(lines[8], kDoorNameLen);
  f.GraphicsMode = static_cast<int16_t>(ReadNumberLine(lines[9], path));
  f.SecurityLevel = static_cast<uint16_t>(ReadNumberLine(lines[10], path));
  f.MinutesLine = Cut(lines[11], kMinutesLineLen);
  return f;
}

std::string ReadExitInfoAlias(const std::string& path) {
  plat::DosFile file(plat::Pc().dos(), path, plat::DosFile::Mode::kReadOnly);
  uint8_t record[kExitInfoSize];
  file.ReadExact(record, sizeof record);
  file.Close();
  std::size_t len = record[kExitInfoAliasOffset];
  if (len > kBbsAliasLen) len = kBbsAliasLen;
  return std::string(reinterpret_cast<const char*>(record + kExitInfoAliasOffset + 1), len);
}

std::string NormaliseName(const std::string& name) {
  std::string result = LowerCase(name);
  if (!result.empty()) result = UpperCase(result.substr(0, 1)) + result.substr(1);
  return result;
}

std::string NormaliseLocation(const std::string& location) {
  std::string result = LowerCase(location);
  for (std::size_t i = 0; i < result.size(); ++i)
    if (i == 0 || result[i - 1] == ' ') result[i] = UpperCase(result.substr(i, 1))[0];
  return result;
}

std::string JoinFullName(const std::string& first, const std::string& last) {
  return Cut(last.empty() ? first : first + " " + last, kDoorNameLen);
}

int16_t PortFromLine(const std::string& portLine) {
  return portLine.size() >= 4 ? StrToInt(portLine.substr(3, 1)) : 0;
}

int16_t MinutesFromLine(const std::string& minutesLine) {
  const int32_t minutes = StrToLongInt(minutesLine);
  return static_cast<int16_t>(std::clamp<int32_t>(minutes, INT16_MIN, INT16_MAX));
}

uint16_t RateFromLine(const std::string& rateLine) {
  return static_cast<uint16_t>(StrToInt(rateLine.substr(0, rateLine.find(' '))));
}
