#include "door/door32_sys.h"

#include <vector>

#include "common/string_utils.h"
#include "door/door_state.h"
#include "platform/dos/dos.h"
#include "platform/dos/text_file.h"
#include "platform/platform.h"

namespace door {

using common::UpperCase;

namespace {

constexpr std::size_t kRateLen = 35;

// A whole number of any sign and up to nine digits after leading blanks; the default otherwise.
long LeadingNumber(const std::string& line, long otherwise) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return otherwise;
  bool negative = line[i] == '-';
  if (line[i] == '-' || line[i] == '+') ++i;
  std::size_t from = i;
  long value = 0;
  // Nine digits at most keep the value within a 32-bit long: "1234567890" gives 123456789.
  while (i < line.size() && i - from < 9 && line[i] >= '0' && line[i] <= '9')
    value = value * 10 + (line[i++] - '0');
  if (i == from) return otherwise;
  return negative ? -value : value;
}

// WWIV counts the caller's time on line 9 in seconds.
bool CountsSeconds(const std::string& software) {
  std::string name = TrimBlanks(software);
  return UpperCase(name.substr(0, name.find(' '))) == "WWIV";
}

}  // namespace

std::optional<DropFields> ReadDoor32(const std::string& path) {
  std::optional<std::vector<std::string>> read =
      plat::ReadTextLines(plat::Pc().dos(), path, kDoor32Lines, kDropLineBytes);
  if (!read) return std::nullopt;
  const std::vector<std::string>& lines = *read;
  DropFields f;
  f.LinesFound = static_cast<int>(lines.size());
  if (f.LinesFound < kDoor32Lines) return f;
  long commType = LeadingNumber(lines[0], -1);
  long handle = LeadingNumber(lines[1], -1);
  f.NamesAsGiven = true;
  f.PortLine = commType == 0 && handle == 0 ? "COM0" : "COM1";
  if (handle >= 0) f.SocketHandle = static_cast<int>(handle);
  f.CommType = static_cast<int>(commType);
  f.RateLine = CutText(lines[2], kRateLen);
  SplitRealName(lines[5], f.FirstName, f.LastName);
  f.Alias = CutText(lines[6], kBbsAliasLen);
  f.SecurityLevel = static_cast<uint16_t>(ReadNumberLine(lines, 8, path));
  // Whole minutes only: 3600 seconds become "60", 59 become "0".
  if (CountsSeconds(lines[3])) f.MinutesLine = std::to_string(LeadingNumber(lines[8], 0) / 60);
  else f.MinutesLine = CutText(lines[8], kDropLineBytes);
  f.GraphicsMode = static_cast<int16_t>(ReadNumberLine(lines, 10, path));
  // A node number of 0 or less, or none, leaves f.Node as it was.
  if (long node = LeadingNumber(lines[10], 0); node > 0) f.Node = static_cast<int>(node);
  return f;
}

}  // namespace door
