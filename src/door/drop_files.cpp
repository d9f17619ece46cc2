/*
 * Turns what a BBS leaves on disk about a caller into DropFields, then into the names and numbers
 * the door works with. FindDorinfo picks a path and ReadDorinfo loads it into length-limited
 * fields that stay text for port, rate and minutes until PortFromLine, RateFromLine and
 * MinutesFromLine convert them. A missing file gives an empty optional, a short one a DropFields
 * with only LinesFound set, and a bad number line throws, so there are three outcomes to tell
 * apart.
 */
#include "door/drop_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "common/string_utils.h"
#include "door/door_state.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/dos/text_file.h"
#include "platform/platform.h"

namespace door {

using common::LowerCase;
using common::StrToInt;
using common::StrToLongInt;
using common::UpperCase;

namespace {

constexpr std::size_t kShortLineLen = 35, kMinutesLineLen = kDropLineBytes;
constexpr int kErrInvalidNumeric = 106;

}  // namespace

std::string CutText(const std::string& text, std::size_t max) { return text.substr(0, max); }

// What follows the digits (a BBS package's remark, "1 ANSI") is skipped with the rest of the
// line.
int32_t ReadNumberLine(const std::vector<std::string>& lines, int lineNumber,
                       const std::string& path) {
  // Line numbers count from 1 and the vector from 0; at() throws for a line that is not there.
  const std::string& line = lines.at(static_cast<std::size_t>(lineNumber - 1));
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  std::size_t digitsFrom = i;
  uint32_t value = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
    // Masking at every digit keeps the product far below the 32-bit limit however long the number
    // is, and gives the same result as one mask at the end: 70000 becomes 4464.
    value = (value * 10 + static_cast<uint32_t>(line[i] - '0')) & 0xFFFF;
    ++i;
  }
  // An empty line and a lone sign end up here too, since neither moves i past digitsFrom.
  if (i == digitsFrom)
    throw plat::RunError(kErrInvalidNumeric, path,
                         "line " + std::to_string(lineNumber) + " is '" + line + "', not a number");
  // The result is never negative: "-1" comes back as 65535, and the caller's cast decides its
  // meaning. The second mask turns "-0" into 0 instead of 65536.
  return static_cast<int32_t>(negative ? (0x10000 - value) & 0xFFFF : value);
}

std::string TrimBlanks(const std::string& text) {
  std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

void SplitRealName(const std::string& name, std::string& first, std::string& last) {
  std::string whole = TrimBlanks(name);
  // The trim above means a blank found here has text on both sides, so "Mary Ann Smith" gives
  // "Mary" and "Ann Smith".
  std::size_t blank = whole.find(' ');
  first = CutText(whole.substr(0, blank), kDoorNameLen);
  last = blank == std::string::npos ? "" : CutText(whole.substr(blank + 1), kDoorNameLen);
}

std::vector<std::string> DorinfoFiles(const std::string& dropDir) {
  plat::Dos& dos = plat::Pc().dos();
  std::vector<std::string> found;
  // The character at index 7 is the one under the question mark; only a letter or digit counts as
  // a node.
  for (const std::string& name : dos.Find(dropDir, "DORINFO?.DEF"))
    if (std::isalnum(static_cast<unsigned char>(name[7])) && dos.FileExists(dropDir + name))
      found.push_back(name);
  return found;
}

std::optional<std::string> FindDorinfo(const std::string& dropDir) {
  std::string standard = dropDir + "Dorinfo1.Def";
  if (plat::Pc().dos().FileExists(standard)) return standard;
  std::vector<std::string> found = DorinfoFiles(dropDir);
  // DORINFO2.DEF alone is taken; with DORINFO3.DEF beside it nothing says which caller is meant,
  // so neither is.
  if (found.size() != 1) return std::nullopt;
  return dropDir + found.front();
}

std::optional<DropFields> ReadDorinfo(const std::string& path) {
  // No field is longer than the minutes line; lines 10 and 11 are numbers.
  std::optional<std::vector<std::string>> read =
      plat::ReadTextLines(plat::Pc().dos(), path, kDorinfoLines, kDropLineBytes);
  if (!read) return std::nullopt;
  const std::vector<std::string>& lines = *read;
  DropFields f;
  f.LinesFound = static_cast<int>(lines.size());
  // Must come before the indexing below, which relies on all 12 lines being present.
  if (f.LinesFound < kDorinfoLines) return f;
  f.PortLine = CutText(lines[3], kShortLineLen);
  f.RateLine = CutText(lines[4], kShortLineLen);
  f.FirstName = CutText(lines[6], kDoorNameLen);
  f.LastName = CutText(lines[7], kDoorNameLen);
  // One name written on both lines is the caller's first name alone, not "Ghost Ghost".
  if (!f.LastName.empty() && UpperCase(f.LastName) == UpperCase(f.FirstName)) f.LastName.clear();
  f.Location = CutText(lines[8], kDoorNameLen);
  // The cast brings the sign back: "-1" is read as 65535 and stored as -1, while the security
  // level below keeps 65535.
  f.GraphicsMode = static_cast<int16_t>(ReadNumberLine(lines, 10, path));
  f.SecurityLevel = static_cast<uint16_t>(ReadNumberLine(lines, 11, path));
  f.MinutesLine = CutText(lines[11], kMinutesLineLen);
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Twelve characters is the length of DORINFOx.DEF. B gives 11; a 0, or a name of another length,
  // leaves Node unset.
  if (name.size() == 12) {
    const char x = static_cast<char>(std::toupper(static_cast<unsigned char>(name[7])));
    if (x >= '1' && x <= '9') f.Node = x - '0';
    else if (x >= 'A' && x <= 'Z') f.Node = x - 'A' + 10;
  }
  return f;
}

std::string ReadExitInfoAlias(const std::string& path) {
  plat::DosFile file(plat::Pc().dos(), path, plat::DosFile::Mode::kReadOnly);
  uint8_t record[kExitInfoSize];
  file.ReadExact(record, sizeof record);
  file.Close();
  std::size_t len = record[kExitInfoAliasOffset];
  // The length byte can say up to 255; the cap keeps the bytes after the alias field out of the
  // result.
  if (len > kBbsAliasLen) len = kBbsAliasLen;
  return std::string(reinterpret_cast<const char*>(record + kExitInfoAliasOffset + 1), len);
}

std::string WithoutControls(std::string text) {
  // The cast matters where char is signed: without it, bytes from 128 up would compare as negative
  // and accented letters would be erased.
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
  return text;
}

bool IsMixedCase(const std::string& text) {
  return text != UpperCase(text) && text != LowerCase(text);
}

std::string NormaliseName(const std::string& name) {
  std::string result = LowerCase(name);
  // The test is needed because substr(1) throws on an empty string.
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
  // The cut follows the join, so a long first name costs the last name its end.
  return CutText(last.empty() ? first : first + " " + last, kDoorNameLen);
}

int16_t PortFromLine(const std::string& portLine) {
  return portLine.size() >= 4 ? StrToInt(portLine.substr(3, 1)) : 0;
}

int16_t MinutesFromLine(const std::string& minutesLine) {
  // Converted at 32 bits first so that the clamp sees the real value; 99999 narrowed directly
  // would be -31073.
  const int32_t minutes = StrToLongInt(minutesLine);
  return static_cast<int16_t>(std::clamp<int32_t>(minutes, INT16_MIN, INT16_MAX));
}

uint16_t RateFromLine(const std::string& rateLine) {
  // 115200 taken modulo 65536 would show the sysop a rate of 49664.
  const int32_t rate = StrToLongInt(rateLine.substr(0, rateLine.find(' ')));
  return static_cast<uint16_t>(rate > 0xFFFF ? 0xFFFF : rate);
}

uint16_t LevelOf(const DropFields& fields, uint16_t sysopSecurity) {
  switch (fields.Level) {
    case DropFields::NamedLevel::kSysop: return sysopSecurity;
    case DropFields::NamedLevel::kCosysop:
      // At level 0, subtracting 1 would wrap to 65535 and give the co-sysop the highest level
      // there is.
      return sysopSecurity > 0 ? static_cast<uint16_t>(sysopSecurity - 1) : 0;
    case DropFields::NamedLevel::kNone: break;
  }
  return fields.SecurityLevel;
}

}  // namespace door
