#pragma once
// A typed note as its save writes it: each line converted for the ANSI bulletin (pipe codes to
// colour sequences or taken out, Ctrl-K X taken out), which is also how the record stores it,
// and for the plain bulletin (every pipe code taken out). The entry's text itself is composed
// by common/bulletin_entry.h.
#include <string>
#include <vector>

#include "common/bulletin_entry.h"
#include "door/note_lines.h"

namespace door {

struct ConvertedNote {
  std::vector<std::string> AnsiLines, PlainLines;  // the lines the bulletins get
  NoteLines RecordLines;  // the lines as converted for the ANSI file, empty slots after them
  int LineCount = 0;
};

// The note's extent (an empty first line left out) converted for both files and the record.
ConvertedNote ConvertNote(const NoteLines& typed);

}  // namespace door
