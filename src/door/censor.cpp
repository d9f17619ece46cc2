#include "door/censor.h"

#include <algorithm>
#include <optional>

#include "common/config.h"
#include "common/file_tests.h"
#include "common/string_utils.h"
#include "door/carrier_check.h"
#include "door/door_state.h"
#include "platform/dos/dos.h"
#include "platform/dos/text_file.h"
#include "platform/platform.h"

namespace door {

using common::Config;
using common::FileExists;
using common::UpperCase;

std::vector<std::string> ReadCensorList(const std::string& path) {
  std::vector<std::string> entries;
  // Only the first 49 lines are read, each cut as it is read, so a huge or binary file costs no
  // more than a small one; a device or FIFO in the file's place counts as no file.
  plat::TextFileReader file(plat::Pc().dos(), path, kCensorEntryLen);
  if (!file.IsOpen()) return entries;
  while (entries.size() < kMaxCensorEntries) {
    CheckCarrier();
    std::optional<std::string> line = file.NextLine();
    if (!line) break;
    entries.push_back(std::move(*line));
  }
  // An empty file still has its one, empty, line.
  if (entries.empty()) entries.emplace_back();
  return entries;
}

void CensorLine(std::string& line, const std::string& entry, char strike) {
  if (entry.empty()) return;
  const std::string wanted = UpperCase(entry);
  std::size_t from = 0;
  for (;;) {
    CheckCarrier();
    const std::size_t at = UpperCase(line).find(wanted, from);
    if (at == std::string::npos) return;
    std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(at), entry.size(), strike);
    from = at + entry.size();
  }
}

void CensorNote(NoteLines& lines) {
  const std::string path = DoorState.HomeDir + "Censor.Cfg";
  if (!FileExists(path)) return;
  plat::Pc().Delay(100);
  const std::vector<std::string> entries = ReadCensorList(path);
  for (std::string& line : lines)
    for (const std::string& entry : entries) CensorLine(line, entry, Config.StrikeSymbol);
}

}  // namespace door
