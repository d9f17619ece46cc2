#pragma once
// Saving a note: the sysop's bulletin questions, then the note stored in the database,
// published in the two bulletin files (bulletin_files.h) and logged, in that order.
//
// A save is all or nothing: when any step fails (a full disk, a file that cannot be written, a
// lock another program keeps for longer than 30 s), the steps already done are put back, the
// caller is shown the save's warning and then the run-time error is reported, so either the
// note is in the database, whole in both bulletins and logged, or none of them changed. A note
// is never published that is not stored. A save cut short (SIGKILL, a power cut) leaves its
// journal, and the next run finishes or undoes it (common/save_journal.h). "Message Saved!"
// comes only once the record, both bulletins and the log lines are on the disk.
//
// Several nodes may save at once. Each save holds the database's exclusive lock from before
// its first write until its last (note_database.h), so the saves follow one another: a
// SINGLE-mode bulletin always shows the database's last note, and a MULTI-mode one whole
// notes one after another.
#include <string>

#include "door/expressions.h"
#include "door/note_lines.h"

namespace door {

// The sysop questions (for callers at or above SysopSecurity), then the saving sequence:
// censoring, both bulletin files, the database record, "   Message Saved!" and the log lines.
// When the bulletin files cannot be opened the caller sees a warning and the program ends with
// exit code 0, nothing stored; when a later step fails, the same warning, then the run-time
// error. A caller who hangs up before the note is stored gets none stored.
void SaveNote(NoteLines& lines, const std::string& alias, const Expressions& expressions);

}  // namespace door
