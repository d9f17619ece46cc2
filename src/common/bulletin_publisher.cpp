/*
 * Rebuilds both bulletin files from the notes in the database. PublishBulletins resolves the two
 * paths, opens the journal before a file is touched, lets WriteBulletinsFrom read, compose and
 * replace, and calls Done last, so an exception on the way leaves the journal not marked done.
 */
#include "common/bulletin_publisher.h"

#include "common/bulletin_entry.h"
#include "common/locked_note_database.h"
#include "common/save_journal.h"
#include "platform/dos/errors.h"
#include "platform/dos/file_replacement.h"
#include "platform/platform.h"

namespace common {

using formats::NoteRecord;

PublishedBulletins ComposePublishedBulletins(const std::vector<NoteRecord>& notes, int mode) {
  PublishedBulletins out;
  if (notes.empty()) return out;
  // With five notes, SINGLE starts at index 4 and composes one entry; any other mode value starts
  // at 0 like MULTI.
  const std::size_t first = mode == kBulletinSingle ? notes.size() - 1 : 0;
  for (std::size_t i = first; i < notes.size(); ++i) {
    const BulletinText text = ComposeBulletin(StoredNoteEntry(notes[i]), i == first);
    out.Ansi += text.Ansi;
    out.Plain += text.Plain;
  }
  return out;
}

Republication BulletinRepublication(const std::string& bulletinBase, int mode) {
  const plat::Dos& dos = plat::Pc().dos();
  // The order matters: WriteBulletinsFrom gives the ANSI text to the first path and the plain text
  // to the others.
  return {{dos.Resolve(bulletinBase + ".ans"), dos.Resolve(bulletinBase + ".asc")}, mode};
}

void WriteBulletinsFrom(LockedNoteDatabase& database, const std::vector<std::string>& paths,
                        int mode) {
  const plat::Dos& dos = plat::Pc().dos();
  const std::vector<NoteRecord> notes = database.ReadAll();
  if (notes.empty()) {
    for (const std::string& path : paths)
      if (!dos.RemoveFile(path)) throw plat::RunError(plat::kErrAccessDenied, path);
    return;
  }
  const PublishedBulletins texts = ComposePublishedBulletins(notes, mode);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    plat::FileReplacement replacement(dos, paths[i]);
    replacement.Write(i == 0 ? texts.Ansi : texts.Plain);
    replacement.Commit();
    // Each file is kept before the next is begun, so a failure on the second leaves the first one
    // published.
    replacement.Keep();
  }
}

void PublishBulletins(LockedNoteDatabase& database, const std::string& bulletinBase, int mode) {
  const Republication republication = BulletinRepublication(bulletinBase, mode);
  SaveJournal journal(database, republication);
  WriteBulletinsFrom(database, republication.paths, mode);
  journal.Done();
}

}  // namespace common
