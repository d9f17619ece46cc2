#include "door/censor.h"

#include <algorithm>

#include "common/config.h"
#include "common/file_tests.h"
#include "common/string_utils.h"
#include "door/carrier_check.h"
#include "door/door_state.h"
#include "platform/dos.h"
#include "platform/platform.h"

std::vector<std::string> ReadCensorList(const std::string& path) {
  std::vector<std::string> entries;
  if (!FileExists(path)) return entries;
  // Only the first 49 lines are read, so a huge or binary file costs no more than a small one.
  plat::DosFile file(plat::Pc().dos(), path, plat::DosFile::Mode::kReadOnly);
  std::string line;
  bool lineOpen = false;
  char buf[4096];
  for (std::size_t n; entries.size() < kMaxCensorEntries && (n = file.Read(buf, sizeof buf)) > 0;) {
    for (std::size_t i = 0; i < n && entries.size() < kMaxCensorEntries; ++i) {
      if (!lineOpen) CheckCarrier();
      lineOpen = true;
      if (buf[i] == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        entries.push_back(line.substr(0, kCensorEntryLen));
        line.clear();
        lineOpen = false;
      } else if (line.size() <= kCensorEntryLen) {
        line += buf[i];  // one past the entry, so that a CR before the LF is still seen
      }
    }
  }
  if (lineOpen && entries.size() < kMaxCensorEntries) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    entries.push_back(line.substr(0, kCensorEntryLen));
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
