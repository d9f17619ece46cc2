#pragma once
// The note entry editor: a full-screen, line-by-line editor for a note of up to MaxMsgLength
// lines (at most 15) with word wrap, the save prompt and the line-number edit.
//
// The entry screen: a rule, the header bar, a rule and two empty lines, so that note line k
// sits on screen row k + 5, its text from column 8 behind the seven-character prompt "[kk]-> ".
// Under the note a rule and the shared prompt line, whose position the editor saves with
// ESC[s: every later prompt of the save (save prompt, line number, alias and expression
// questions) goes back there with ESC[u, so they all appear one after another on that line.
#include <array>
#include <string>

#include "formats/note_record.h"

// The note: line buffers 1 to 15 (index 0 is line 1), each up to 80 characters, stored as typed
// (pipe codes and Ctrl-K X are converted only when the bulletin files are written).
using NoteLines = std::array<std::string, kNoteLineSlots>;
constexpr int kMaxNoteLines = static_cast<int>(kNoteLineSlots);
constexpr std::size_t kNoteLineLen = 80;
constexpr int kNoteLineWidth = 71;  // the field the editor gives one note line

// The note's extent: line 1, then lines 2, 3, ... up to (not including) the first empty one,
// at most maxLines lines (clamped to 1..15). Returns the number of lines in the extent.
int NoteExtent(const NoteLines& lines, int maxLines);

// The note's line count: the number of the last non-empty line of its extent (0 for none).
int NoteLineCount(const NoteLines& lines, int maxLines);

// MaxMsgLength of the configuration, kept within 1 to 15.
int MaxNoteLines();

// Edits one line in a field of width characters. The line may arrive holding text (the carry
// of the line before). With wrap on, a character typed on a full line moves the last word to
// carry (with the typed character) and finishes the line; a blank typed there just finishes it.
// Control codes 1-7, 10-12 and 14-27 are taken only with CtrlCodesAllowed or for a sysop;
// Ctrl-X never; a local extended key is ignored. When the carrier drops between the door's own
// check and the editor's test, "CARRIER LOST!" is shown and the program ends with exit code 5.
// While it waits for a key the caller's minutes are counted (CheckMinute), so an idle caller
// still runs out of time.
void EditNoteLine(int width, bool wrap, std::string& line, std::string& carry);

// Menu choice E: the entry screen, the line loop and the save prompt. N returns without storing
// anything; Y goes on to the alias and expression questions and the saving of the note.
void RunNoteEditor();
