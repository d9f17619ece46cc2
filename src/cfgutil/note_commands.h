#pragma once
// BrimSet's commands for scripts on the note database of the home (script_commands.h says how
// they answer and refuse). Notes are numbered from 0, the oldest, as the database reader
// numbers them.
#include <cstdint>

namespace brimset {

// --list-notes: one line per note, its fields separated by tabs: number, date, time, author,
// alias (empty when none) and the first line of the note, without its colour sequences.
void ListNotesCommand();
// --remove-note=N: removes note N and publishes the bulletins again (note_removal.h); refused
// with exit code 2 when the database holds no note N.
void RemoveNoteCommand(int64_t n);

}  // namespace brimset
