// Censor.Cfg and the censoring of a note: any list (lines of any length, NUL and 0xFF bytes, no
// line ends) against any note. The list keeps to 49 entries of at most 30 characters, and
// censoring only ever overwrites characters with the strike symbol, never moves or drops one.
//
// Input: byte 0 the strike symbol, then the list, then after the first 0x00 0x00 the note, its
// lines split at LF.
#include <cstdlib>
#include <string>

#include "common/config.h"
#include "door/censor.h"
#include "door/door_state.h"
#include "scratch_dir.h"

using common::Config;

using door::CensorNote;
using door::DoorState;
using door::kCensorEntryLen;
using door::kMaxCensorEntries;
using door::kNoteLineLen;
using door::NoteLines;
using door::ReadCensorList;
using door::ResetDoorState;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ScratchDir& dir = ScratchDir::Get();
  ResetDoorState();
  DoorState.HomeDir = dir.Path();
  DoorState.PortNumber = 0;  // a local caller: the carrier checks between steps always pass
  Config.StrikeSymbol = static_cast<char>(data[0]);
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = rest.find(std::string("\0\0", 2));
  const std::string list = rest.substr(0, cut);
  const std::string note = cut == std::string::npos ? "" : rest.substr(cut + 2);
  dir.Put("Censor.Cfg", reinterpret_cast<const uint8_t*>(list.data()), list.size());

  const std::vector<std::string> entries = ReadCensorList(DoorState.HomeDir + "Censor.Cfg");
  if (entries.empty() || entries.size() > kMaxCensorEntries) std::abort();
  for (const std::string& e : entries)
    if (e.size() > kCensorEntryLen) std::abort();

  NoteLines lines;
  std::size_t from = 0;
  for (std::string& line : lines) {
    if (from > note.size()) break;
    const std::size_t end = note.find('\n', from);
    line = note.substr(
        from, std::min<std::size_t>(end == std::string::npos ? note.size() - from : end - from,
                                    kNoteLineLen));
    from = end == std::string::npos ? note.size() + 1 : end + 1;
  }
  const NoteLines before = lines;
  CensorNote(lines);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].size() != before[k].size()) std::abort();
    for (std::size_t i = 0; i < lines[k].size(); ++i)
      if (lines[k][i] != before[k][i] && lines[k][i] != Config.StrikeSymbol) std::abort();
  }
  return 0;
}
