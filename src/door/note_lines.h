#pragma once
// The note a caller types: line buffers 1 to 15 (index 0 is line 1), each up to 80 characters,
// stored as typed (pipe codes and Ctrl-K X are converted only when the bulletin files are
// written).
//
// Its extent is line 1, then lines 2, 3, ... up to (not including) the first empty one, at most
// MaxMsgLength lines; its line count is the number of the last non-empty line of the extent.
// Line 1 is empty inside a note only when the caller emptied it with the line edit.
#include <array>
#include <string>

#include "formats/note_record.h"

namespace door {

using NoteLines = std::array<std::string, formats::kNoteLineSlots>;
constexpr int kMaxNoteLines = static_cast<int>(formats::kNoteLineSlots);
constexpr std::size_t kNoteLineLen = 80;
constexpr int kNoteLineWidth = 71;  // the field the editor gives one note line

// The note's extent, at most maxLines lines (clamped to 1..15). Returns the number of lines in
// the extent.
int NoteExtent(const NoteLines& lines, int maxLines);

// The note's line count: the number of the last non-empty line of its extent (0 for none).
int NoteLineCount(const NoteLines& lines, int maxLines);

// MaxMsgLength of the configuration, kept within 1 to 15.
int MaxNoteLines();

}  // namespace door
