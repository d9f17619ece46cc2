#pragma once
// The journal of a save: a file of the programs' own beside the note database, DatabaseFile +
// "-journal" (BRIMLET.DAT-journal), that says what a save is about to do, so that a save cut
// short (the door killed, the machine's power gone) is finished or undone by the next holder
// of the database's lock. It is written, and put on the disk, under the lock before the save
// changes any file, and removed, again on the disk, once every file of the save is written.
// No other file's format changes for it: with no save under way there is no journal.
//
// Layout (numbers little-endian):
//   offset  size
//        0     8  "BRIMJNL" and 0x1A
//        8     1  1: the save appends the record below; 0: it appends none (only the
//                 bulletins are written, with the texts below); 2: a republication (below)
//        9     8  the database's size before the save, in bytes
//       17  4109  the record appended (zeros when none)
//     4126        the bulletin files, the ANSI one first, each:
//                   4  length of the path, then the Linux path of the file written (past links)
//                   8  the file's size before the save, where the text is appended to it;
//                      -1 where the text replaces the whole file
//                   4  length of the text, then the text
//      end     8  FNV-1a (64 bits) of every byte before it
//
// A republication stands for a change of the notes that the bulletins must then show (a note
// taken out): written before the database is replaced, it says that both bulletins are to be
// published again from the database as it stands, whether the change reached it or not:
//        0     8  "BRIMJNL" and 0x1A
//        8     1  2
//        9     1  the BulletinMode: 1 SINGLE (the last note alone), 2 MULTI (every note in order)
//       10        the bulletin files, the ANSI one first, each: 4 length of the path, then the
//                 Linux path the program names the file by (links not followed)
//      end     8  FNV-1a (64 bits) of every byte before it
//
// The next holder of the lock (FinishUnfinishedSave) reads a journal it finds:
//   - torn (its check fails): the save stopped before it changed anything; the journal goes;
//   - the record is stored whole where the journal says: the save is finished, each bulletin
//     made to hold exactly what the save wrote into it (a file replaced whole is replaced with
//     the text unless it holds it already; an appended file is cut back to its old size and the
//     text appended, unless it ends so already);
//   - the record is not stored, or only part of it: the save is undone: the part cut off the
//     database, and an appended bulletin that ends with the save's text cut back to its old
//     size (the bulletins are written only after the record is stored, so in any other case
//     they were never touched);
//   - a journal without a record: the bulletins are finished as above;
//   - a republication: both bulletins are written again from the database's whole records
//     (both removed when it holds none), and what a killed replacement of the database left
//     beside it is removed;
//   - anything else (the database has moved on past the journal's record): nothing is written.
// Then the files a killed replacement left beside each bulletin (platform/dos/file_replacement.h)
// are removed, and the journal with them. Nothing is rewritten when no save was interrupted,
// so a bulletin the sysop edited by hand stays as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/note_record.h"

namespace common {

class LockedNoteDatabase;

// One bulletin file of a save.
struct JournalFile {
  std::string path;      // the Linux path, past links
  int64_t oldSize = -1;  // -1: text replaces the whole file; else it is appended at this size
  std::string text;
};

// A republication: the bulletin files (the ANSI one first) and the BulletinMode they follow.
struct Republication {
  std::vector<std::string> paths;  // Linux paths, as the program names the files
  int mode = 0;
};

// The journal's DOS path for the database's.
std::string SaveJournalPath(const std::string& databasePath);

// A journal on the disk for as long as the save runs.
class SaveJournal {
 public:
  // Writes the journal beside the database, whose lock the caller holds, and puts it on the
  // disk. record: the note the save appends (none: only the bulletins are written).
  SaveJournal(LockedNoteDatabase& database, const std::optional<formats::NoteRecord>& record,
              const std::vector<JournalFile>& files);
  // The same for a republication, before the database changes.
  SaveJournal(LockedNoteDatabase& database, const Republication& republication);
  // The save is whole: the journal is removed, on the disk too.
  void Done();
  // The save was put back: the journal goes as well; false (the journal stays, for the next
  // run to mend) when it could not.
  bool Drop() noexcept;

 private:
  void Write(const std::string& bytes);
  std::string path_;
};

// Under the database's lock: finishes or undoes the save a journal beside it describes, as
// above. Returns true when there was a journal. Throws RunError when a file cannot be mended
// (the journal then stays).
bool FinishUnfinishedSave(LockedNoteDatabase& database);

// At a program's start: when a journal is there, takes the database's lock and mends what it
// describes. Cheap when there is none (one lookup).
void FinishUnfinishedSave(const std::string& databasePath);

}  // namespace common
