#pragma once
// The bulletins published from the note database: the database is where a note is stored, and
// the two bulletin files (base + ".ans" and base + ".asc") are made to show what it holds.
// BrimSet uses this after it takes a note out; the door's own save writes its entry itself
// (it knows the sysop's answers, which a record does not keep) under the same lock.
#include <string>
#include <vector>

#include "common/save_journal.h"
#include "formats/note_record.h"

namespace common {

class LockedNoteDatabase;

constexpr int kBulletinSingle = 1;  // BulletinMode: the bulletins hold the newest note
constexpr int kBulletinMulti = 2;   // BulletinMode: every note, one after another

// The ANSI and plain texts of the bulletins for these notes (the oldest first): in SINGLE mode
// the last note alone; in MULTI mode every note in order, the first starting with a screen
// clear and each later one as ScreenClears says. Each entry as StoredNoteEntry gives it
// (bulletin_entry.h). Empty texts when there is no note.
struct PublishedBulletins {
  std::string Ansi, Plain;
};
PublishedBulletins ComposePublishedBulletins(const std::vector<formats::NoteRecord>& notes,
                                             int mode);

// The journal's republication (save_journal.h) for the bulletins of base: a change of the notes
// that writes it before it touches the database, under the lock, is finished by whoever holds
// the lock next, the change's own program included, however far it got.
Republication BulletinRepublication(const std::string& bulletinBase, int mode);

// Makes the bulletin files (the ANSI one first) show what the database holds, as composed
// above: each file replaced whole in one step (platform/dos/file_replacement.h). With no note
// left both files are removed (a MULTI save then starts them afresh). The caller holds the
// database's lock (it passes the LockedNoteDatabase) and a journal's republication. Throws
// RunError naming the file that cannot be written.
void WriteBulletinsFrom(LockedNoteDatabase& database, const std::vector<std::string>& paths,
                        int mode);

// The same for the bulletins of base, under a republication of its own, so that a publication
// cut short is finished by the next holder of the lock. Throws RunError as above; what was
// published stays, and agrees with the database once the journal is mended.
void PublishBulletins(LockedNoteDatabase& database, const std::string& bulletinBase, int mode);

}  // namespace common
