#pragma once
// A note told by its number n (0 to 8): the line "note number n", by "Author n", on a date and at
// a time of its own, for tests that follow notes through the database and the bulletins.
#include <string>

#include "formats/note_record.h"

inline std::string NoteLine(int n) { return "note number " + std::to_string(n); }

inline formats::NoteRecord NumberedNote(int n) {
  formats::NoteRecord note = formats::NewNoteRecord("Brimlet", "0.60");
  note.AuthorName = "Author " + std::to_string(n);
  note.NoteLines[0] = NoteLine(n);
  note.LineCount = 1;
  note.Verb = "says";
  note.DateWritten = "01-0" + std::to_string(n + 1) + "-27";
  note.TimeWritten = "10:0" + std::to_string(n) + "a";
  return note;
}
