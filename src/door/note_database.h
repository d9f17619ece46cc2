#pragma once
// The note database, HomeDir + DatabaseFile: a plain sequence of 4109-byte NoteRecords (layout
// in formats/note_record.h), the oldest first, without a header of its own. The last record is
// the current note. The file only grows.
//
// Several nodes may append at once: an append takes an exclusive advisory lock on the whole
// file, computes the position under the lock, writes the whole record with one call and
// releases it; a write that fails part-way cuts the file back to its old size before the
// run-time error is reported, so no reader ever meets a torn record. Readers and the start-up
// size test take a shared lock.
//
// The lock on the database is also the lock of a whole save (note_save.h,
// common/locked_note_database.h): the file is never replaced, so every node locks the same
// file, and it is the first one a save writes.
#include <optional>
#include <string>

#include "common/locked_note_database.h"
#include "formats/note_record.h"

namespace door {

constexpr int kNoteLines = static_cast<int>(formats::kNoteLineSlots);
// A note as it is stored: the record itself.
using StoredNote = formats::NoteRecord;

// HomeDir + the configuration's DatabaseFile, as the door names the file.
std::string NoteDatabasePath();

// True when the database is missing or its size is a whole multiple of the record size. An
// existing database is opened for reading and writing, as it will be written: one that cannot
// be (read-only, say) ends the program with the run-time error naming it.
bool NoteDatabaseSizeValid();

// Finishes or undoes a save an earlier run left unfinished (common/save_journal.h), under the
// database's lock; nothing when none was. Start-up calls it before it tests the database's
// size, since a save killed in the middle of its record leaves the database a part-record
// long.
void FinishUnfinishedNoteSave();

// Appends the note as one record, creating the file when it does not exist. The caller fills
// AuthorName, NoteLines, LineCount, Verb, Adverb, AliasUsed, DateWritten and TimeWritten; the
// banner and its end-of-text byte are set here.
void AppendNote(const formats::NoteRecord& note);

// The last record of the file; none when the file does not exist or holds no record.
std::optional<formats::NoteRecord> ReadCurrentNote();

}  // namespace door
