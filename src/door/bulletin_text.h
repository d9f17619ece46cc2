#pragma once
// The two bulletin files of a saved note, as text: the ANSI bulletin (BulletinBase + ".ans")
// with colour sequences and the plain one (".asc") without any escape character. Every line
// ends in CR LF.
//
// One entry, in both files (L = the LineType horizontal character, fg/bg = colour sequences,
// ANSI-only parts in brackets):
//   [NoAbortString]                        a sysop's bulletin that may not be aborted
//   ESC[2J / form feed + CR LF             ScreenClears on, or files just created
//   [ESC[40m fg(dark)] rule of 79 L        random light segments in the ANSI file
//   [fg(header) bg(header)] " Brimlet v0.60 " + blanks + HeaderText + " "   (79 columns)
//   [fg(dark) ESC[0;40m] rule of 79 L, an empty line
//   [fg(name)] " " + name + [ESC[37;1m] " " + "adverb verb: " or "says: ", an empty line
//   [fg(message)] " " + each note line, then an empty line
//   LLL■time■ + 55 L + ■date■LLL            the bottom rule
//   the reading pause (DelayString p times), the Enter prompt + CrString, an empty line
#include <string>

#include "door/note_editor.h"

struct BulletinEntry {
  NoteLines Lines;           // as typed, already censored
  std::string Name;          // the alias, or FullName
  std::string Verb, Adverb;  // the pair in use
  bool UsePair = false;      // false: the note "says"
  bool Abortable = true;
  int ReadingPause = 0;
  std::string Time, Date;    // TimeString12 and DateString of the save
};

struct BulletinText {
  std::string Ansi, Plain;
  NoteLines RecordLines;  // the lines as converted for the ANSI file, empty slots after them
  int LineCount = 0;
};

// One entry of both bulletins. filesAreNew: the files were created for this note (they start
// with a screen clear even with ScreenClears off).
BulletinText ComposeBulletin(const BulletinEntry& entry, bool filesAreNew);
