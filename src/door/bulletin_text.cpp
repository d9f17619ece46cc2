/*
 * Converts a typed note in one pass into matching lines for the ANSI bulletin, the plain bulletin
 * and the stored record.
 */
#include "door/bulletin_text.h"

#include "common/pipe_codes.h"

namespace door {

using common::ConvertPipeCodes;
using common::StripCtrlKX;

ConvertedNote ConvertNote(const NoteLines& typed) {
  ConvertedNote out;
  const int extent = NoteExtent(typed, MaxNoteLines());
  for (int k = 1; k <= extent; ++k) {
    const std::string& line = typed[static_cast<std::size_t>(k - 1)];
    // The record's first slot stays empty here, so later lines keep their typed positions there
    // while both bulletins start one line sooner.
    if (k == 1 && line.empty()) continue;
    const std::string ansiLine = StripCtrlKX(ConvertPipeCodes(line, true));
    out.AnsiLines.push_back(ansiLine);
    out.PlainLines.push_back(StripCtrlKX(ConvertPipeCodes(line, false)));
    out.RecordLines[static_cast<std::size_t>(k - 1)] = ansiLine;
  }
  out.LineCount = NoteLineCount(typed, MaxNoteLines());
  return out;
}

}  // namespace door
