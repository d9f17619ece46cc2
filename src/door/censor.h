#pragma once
// Censoring of notes: every occurrence of a word of HomeDir + "Censor.Cfg" in the note's lines
// is overwritten, character for character, with the configured StrikeSymbol.
//
// Censor.Cfg is a text file of one word per line (CR LF or LF line ends): the first 30
// characters of a line are the entry, blanks and any other bytes included, the rest of the line
// is ignored; only the first 49 lines count. An empty entry never matches. Matching ignores the
// case of a to z and knows no word boundaries ("darn" strikes "DARNED" to "****ED").
#include <string>
#include <vector>

#include "door/note_lines.h"

namespace door {

constexpr std::size_t kCensorEntryLen = 30;
constexpr std::size_t kMaxCensorEntries = 49;

// The entries of the file, in file order (none when it does not exist or is not a regular file).
std::vector<std::string> ReadCensorList(const std::string& path);

// Strikes every occurrence of entry in line with strike. The search goes on after each struck
// place, so it ends even for an entry the strike symbol itself could form again.
void CensorLine(std::string& line, const std::string& entry, char strike);

// Reads Censor.Cfg afresh and censors all 15 lines in place; without the file nothing changes.
// The carrier is checked before every line read and every search step.
void CensorNote(NoteLines& lines);

}  // namespace door
