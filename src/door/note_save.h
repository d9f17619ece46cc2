#pragma once
// Saving a note: the sysop's bulletin questions, the two bulletin files (bulletin_text.h), the
// note database and the log.
//
// Several nodes may save at once. Each save holds an exclusive advisory lock on the ANSI
// bulletin from the test whether it exists until both files are closed, so a SINGLE-mode
// bulletin always holds exactly one whole note and a MULTI-mode one whole notes one after
// another. The files are cut back (SINGLE mode, or new files) only when the new entry is
// written, so a save that ends early leaves the old bulletins as they were.
#include <string>

#include "door/expressions.h"
#include "door/note_lines.h"

constexpr int kBulletinSingle = 1;
constexpr int kBulletinMulti = 2;

// The sysop questions (for callers at or above SysopSecurity), then the saving sequence:
// censoring, both bulletin files, the database record, "   Message Saved!" and the log lines.
// When the bulletin files cannot be opened the caller sees a warning and the program ends with
// exit code 0, nothing stored.
void SaveNote(NoteLines& lines, const std::string& alias, const Expressions& expressions);
