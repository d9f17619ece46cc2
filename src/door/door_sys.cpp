/*
 * Maps a DOOR.SYS onto DropFields by line position, cutting texts to their declared lengths and
 * leaving the port, rate and minutes as text.
 */
#include "door/door_sys.h"

#include <cstdlib>
#include <vector>

#include "common/string_utils.h"
#include "door/door_state.h"
#include "platform/dos/dos.h"
#include "platform/dos/text_file.h"
#include "platform/platform.h"

namespace door {

using common::UpperCase;

namespace {

constexpr std::size_t kShortLineLen = 35;
constexpr int kAliasLine = 36;

}  // namespace

std::optional<DropFields> ReadDoorSys(const std::string& path) {
  std::optional<std::vector<std::string>> read =
      plat::ReadTextLines(plat::Pc().dos(), path, kAliasLine, kDropLineBytes);
  if (!read) return std::nullopt;
  const std::vector<std::string>& lines = *read;
  DropFields f;
  f.LinesFound = static_cast<int>(lines.size());
  // A short file comes back with only LinesFound set, which ChooseCaller turns into a refusal; the
  // indexing below, up to lines[19], relies on this return.
  if (f.LinesFound < kDoorSysLines) return f;
  f.NamesAsGiven = true;
  f.PortLine = CutText(lines[0], kShortLineLen);
  f.RateLine = CutText(lines[1], kShortLineLen);
  // Text without a leading number becomes 0 here, and 0 leaves Node unset.
  if (int node = std::atoi(TrimBlanks(lines[3]).c_str()); node > 0) f.Node = node;
  SplitRealName(lines[9], f.FirstName, f.LastName);
  f.Location = CutText(lines[10], kDoorNameLen);
  f.SecurityLevel = static_cast<uint16_t>(ReadNumberLine(lines, 15, path));
  f.MinutesLine = CutText(lines[18], kDropLineBytes);
  f.GraphicsMode = UpperCase(TrimBlanks(lines[19])) == "GR" ? 1 : 0;
  // A file of 20 to 35 lines is accepted without an alias.
  if (f.LinesFound >= kAliasLine) f.Alias = CutText(lines[kAliasLine - 1], kBbsAliasLen);
  return f;
}

}  // namespace door
