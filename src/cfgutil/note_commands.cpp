/*
 * Answers two script commands on the note database: one prints the stored notes as tab-separated
 * lines, the other removes a note by number. Both first go through CommandDatabase, which loads
 * the shared Config, settles a save that was cut short and refuses a damaged file. Refusals leave
 * by exception, carrying the exit code.
 */
#include "cfgutil/note_commands.h"

#include <algorithm>
#include <string>

#include "cfgutil/note_removal.h"
#include "cfgutil/script_commands.h"
#include "cfgutil/script_text.h"
#include "cfgutil/setup_home.h"
#include "common/config.h"
#include "common/record_file.h"
#include "common/save_journal.h"
#include "common/string_utils.h"
#include "formats/note_record.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/standard_streams.h"

namespace brimset {

using formats::kNoteLineSlots;
using formats::kNoteRecordSize;
using formats::NoteRecord;

using common::Config;
using common::FinishUnfinishedSave;
using common::ReadRecord;
using common::RecordFile;
using common::RecordFileOf;
using common::UpperCase;

namespace {

// The home's configuration in `Config`, where the units that publish the bulletins read it, and
// its note database, refused when its size is not a whole number of notes.
RecordFile CommandDatabase() {
  Config = CommandConfig();
  // A save cut short (a door killed) is finished or undone first, as the door's next run would.
  FinishUnfinishedSave(SetupDatabasePath());
  RecordFile file = RecordFileOf<NoteRecord>(SetupDatabasePath());
  // A missing file has a negative size and an empty one 0, so both pass; two and a half records
  // are refused.
  if (file.SizeBytes() > 0 && file.SizeBytes() % static_cast<int64_t>(kNoteRecordSize) != 0)
    RefuseCommand(1, UpperCase(Config.DatabaseFile) +
                         " is corrupt or invalid: its size is not a whole number of notes; move "
                         "it aside");
  return file;
}

std::string FirstLine(const NoteRecord& note) {
  // The count comes from the record, so it is capped at the array's slots; zero or less gives "".
  const int last = std::min<int>(note.LineCount, static_cast<int>(kNoteLineSlots));
  for (int n = 0; n < last; ++n)
    if (!note.NoteLines[n].empty()) return note.NoteLines[n];
  return "";
}

std::string ListLine(int64_t number, const NoteRecord& note) {
  // Colour sequences go first, because the conversion turns ESC into a visible glyph. It does the
  // same to a stored tab or line end, so a note stays one line of six columns.
  const std::string fields[] = {note.DateWritten, note.TimeWritten, note.AuthorName, note.AliasUsed,
                                WithoutAnsiSequences(FirstLine(note))};
  std::string line = std::to_string(number);
  for (const std::string& f : fields) line += "\t" + Cp437AsUtf8(f);
  return line + "\n";
}

}  // namespace

void ListNotesCommand() {
  RecordFile file = CommandDatabase();
  std::string text;
  for (int64_t n = 0;; ++n) {
    std::optional<NoteRecord> note = ReadRecord<NoteRecord>(file, n);
    if (!note) break;
    text += ListLine(n, *note);
  }
  if (!plat::WriteStandardOutput(text)) throw plat::ProgramExit{1};
}

void RemoveNoteCommand(int64_t n) {
  // Called for its checks and for Config, from which RemoveStoredNote takes the bulletin name and
  // mode.
  CommandDatabase();
  NoteRemoval result;
  try {
    result = RemoveStoredNote(n, std::nullopt);
  } catch (const plat::LockTimeout& e) {
    RefuseCommand(1, e.file() + " is held by another program for too long; nothing was removed");
  }
  // Without a shown note to compare, kChanged cannot come back, which leaves kNoSuchNote: with
  // three notes stored, 3 and -1 both end here.
  if (result == NoteRemoval::kRemoved) return;
  RefuseCommand(2, "--remove-note=" + std::to_string(n) + ": the database holds no note " +
                       std::to_string(n));
}

}  // namespace brimset
