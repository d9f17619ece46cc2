#pragma once
// One note's entry in the two bulletin files, as text: the ANSI bulletin (BulletinBase + ".ans")
// with colour sequences and the plain one (".asc") without any escape character. Every line
// ends in CR LF. The door composes the entry of a note it saves; the bulletin publisher
// (bulletin_publisher.h) composes those of stored notes.
//
// One entry, line by line (L = the LineType horizontal character, B = the block 0xFE, fg and bg
// = colour sequences; parts in brackets go into the ANSI file only):
//   NoAbortString                           only a sysop's bulletin that may not be aborted
//   ESC[2J, or in the plain file FF CR LF   ScreenClears on, or the files were just created
//   [ESC[40m fg(dark)] 79 x L               the ANSI rule has random light segments
//   [fg(header) bg(header)] " Brimlet v0.60 " + blanks + HeaderText + " "   (79 columns)
//   [fg(dark) ESC[0;40m] 79 x L, then an empty line
//   [fg(name)] " " + name + [ESC[37;1m] " " + "adverb verb: " or "says: ", an empty line
//   [fg(message)] " " + each note line, then an empty line
//   LLL B time B + 55 x L + B date B LLL    the bottom rule
//   DelayString p times (a count-down in the ANSI file), then the Enter prompt + CrString and
//   an empty line when UseEnterPrompt is on
#include <string>
#include <vector>

#include "formats/note_record.h"

namespace common {

struct BulletinEntry {
  std::string Name;          // the alias, or the author's name
  std::string Verb, Adverb;  // the pair in use
  bool UsePair = false;      // false: the note "says"
  bool Abortable = true;
  int ReadingPause = 0;
  std::string Time, Date;  // TimeString12 and DateString of the save
  // The note's lines as each file gets them (an empty first line already left out).
  std::vector<std::string> AnsiLines, PlainLines;
};

struct BulletinText {
  std::string Ansi, Plain;
};

// One entry of both bulletins. filesAreNew: the files start with this entry (they begin with a
// screen clear even with ScreenClears off).
BulletinText ComposeBulletin(const BulletinEntry& entry, bool filesAreNew);

// The entry of a stored note, as the save that stored it wrote it: under its alias, or its
// author's name; "says" unless it carries a pair; its lines as stored for the ANSI file, and
// for the plain file without the colour sequences of pipe codes. What a record does not keep
// (a sysop's no-abort answer and reading pause) is the default: abortable, no pause.
BulletinEntry StoredNoteEntry(const formats::NoteRecord& note);

}  // namespace common
