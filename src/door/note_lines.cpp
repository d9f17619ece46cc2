/*
 * Measures a typed note, with line limits clamped so that indexing stays inside the array.
 */
#include "door/note_lines.h"

#include <algorithm>

#include "common/config.h"

namespace door {

using common::Config;

int MaxNoteLines() { return std::clamp<int>(Config.MaxMsgLength, 1, kMaxNoteLines); }

int NoteExtent(const NoteLines& lines, int maxLines) {
  maxLines = std::clamp(maxLines, 1, kMaxNoteLines);
  int extent = 1;
  while (extent < maxLines && !lines[extent].empty()) ++extent;
  return extent;
}

int NoteLineCount(const NoteLines& lines, int maxLines) {
  for (int k = NoteExtent(lines, maxLines); k >= 1; --k)
    if (!lines[k - 1].empty()) return k;
  return 0;
}

}  // namespace door
