#pragma once
// The note database, HomeDir + DatabaseFile: a plain sequence of 4109-byte note records, the
// oldest first, without a header of its own (the record layout is NoteRecord of the formats
// library). The last record is the current note. The file only grows.
//
// Several nodes may append at once: an append takes an exclusive advisory lock on the whole
// file, computes the position under the lock, writes the whole record with one call and
// releases it; a write that fails part-way cuts the file back to its old size before the
// run-time error is reported, so no reader ever meets a torn record. Readers and the start-up
// size test take a shared lock.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

constexpr int kNoteLines = 15;

// One stored note, field by field. Texts are cut to their stored lengths when the record is
// built (author and alias 40, each line 255, verb and adverb 30, date and time 20).
struct StoredNote {
  std::string AuthorName;                       // the caller's FullName
  std::array<std::string, kNoteLines> NoteLines;  // lines as written to the ANSI bulletin
  uint16_t LineCount = 0;                       // the number of the note's last line, 0 to 15
  std::string Verb;                             // "says" when no expression was used
  std::string Adverb;                           // empty when no expression was used
  std::string AliasUsed;                        // empty: shown under AuthorName
  std::string DateWritten;                      // DateString at saving: MM-DD-YY
  std::string TimeWritten;                      // TimeString12 at saving: 01:07p
};

// HomeDir + the configuration's DatabaseFile, as the door names the file.
std::string NoteDatabasePath();

// True when the database is missing or its size is a whole multiple of the record size.
bool NoteDatabaseSizeValid();

// Appends one record built from note (banner and end-of-text byte included), creating the file
// when it does not exist.
void AppendNote(const StoredNote& note);

// The last record of the file; none when the file does not exist or holds no record.
std::optional<StoredNote> ReadCurrentNote();
