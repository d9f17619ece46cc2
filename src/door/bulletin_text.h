#pragma once
// The two bulletin files of a saved note, as text: the ANSI bulletin (BulletinBase + ".ans")
// with colour sequences and the plain one (".asc") without any escape character. Every line
// ends in CR LF.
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

#include "door/note_lines.h"

struct BulletinEntry {
  NoteLines Lines;           // as typed, already censored
  std::string Name;          // the alias, or FullName
  std::string Verb, Adverb;  // the pair in use
  bool UsePair = false;      // false: the note "says"
  bool Abortable = true;
  int ReadingPause = 0;
  std::string Time, Date;  // TimeString12 and DateString of the save
};

struct BulletinText {
  std::string Ansi, Plain;
  NoteLines RecordLines;  // the lines as converted for the ANSI file, empty slots after them
  int LineCount = 0;
};

// One entry of both bulletins. filesAreNew: the files were created for this note (they start
// with a screen clear even with ScreenClears off).
BulletinText ComposeBulletin(const BulletinEntry& entry, bool filesAreNew);
