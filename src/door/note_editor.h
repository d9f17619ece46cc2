#pragma once
// The note entry editor: a full-screen, line-by-line editor for a note of up to MaxMsgLength
// lines (at most 15) with word wrap, the save prompt and the line-number edit.
//
// The entry screen: a rule, the header bar, a rule and two empty lines, so that note line k
// sits on screen row k + 5, its text from column 8 behind the seven-character prompt "[kk]-> ".
// Under the note a rule and the shared prompt line, whose position the editor saves with
// ESC[s: every later prompt of the save (save prompt, line number, alias and expression
// questions) goes back there with ESC[u, so they all appear one after another on that line.
#include <optional>
#include <string>

#include "door/note_lines.h"

namespace door {

// Edits one line in a field of width characters. The line may arrive holding text (the carry
// of the line before). With wrap on, a character typed on a full line moves the last word to
// carry (with the typed character) and finishes the line; a blank typed there just finishes it.
// Control codes 1-7, 10-12 and 14-27 are taken only with CtrlCodesAllowed or for a sysop;
// Ctrl-X never; a local extended key is ignored. When the carrier drops between the door's own
// check and the editor's test, "CARRIER LOST!" is shown and the program ends with exit code 5.
// While it waits for a key the caller's minutes are counted (CheckMinute), so an idle caller
// still runs out of time.
void EditNoteLine(int width, bool wrap, std::string& line, std::string& carry);

// Menu choice E: the entry screen, the line loop and the save prompt. Returns the lines the
// caller typed after Y, none after N (nothing is to be stored).
std::optional<NoteLines> RunNoteEditor();

}  // namespace door
