#include "common/bulletin_publisher.h"

#include "common/bulletin_entry.h"
#include "common/locked_note_database.h"
#include "common/save_journal.h"
#include "platform/dos/errors.h"
#include "platform/dos/file_replacement.h"
#include "platform/platform.h"

PublishedBulletins ComposePublishedBulletins(const std::vector<NoteRecord>& notes, int mode) {
  PublishedBulletins out;
  if (notes.empty()) return out;
  const std::size_t first = mode == kBulletinSingle ? notes.size() - 1 : 0;
  for (std::size_t i = first; i < notes.size(); ++i) {
    const BulletinText text = ComposeBulletin(StoredNoteEntry(notes[i]), i == first);
    out.Ansi += text.Ansi;
    out.Plain += text.Plain;
  }
  return out;
}

void PublishBulletins(LockedNoteDatabase& database, const std::string& bulletinBase, int mode) {
  const plat::Dos& dos = plat::Pc().dos();
  const std::string names[2] = {bulletinBase + ".ans", bulletinBase + ".asc"};
  const std::vector<NoteRecord> notes = database.ReadAll();
  if (notes.empty()) {
    for (const std::string& name : names)
      if (!dos.RemoveFile(name)) throw plat::RunError(plat::kErrAccessDenied, name);
    return;
  }
  const PublishedBulletins texts = ComposePublishedBulletins(notes, mode);
  const std::string* text[2] = {&texts.Ansi, &texts.Plain};
  std::vector<JournalFile> files;
  for (int i = 0; i < 2; ++i) files.push_back({plat::ReplacedPath(dos, names[i]), -1, *text[i]});
  SaveJournal journal(database, std::nullopt, files);
  for (int i = 0; i < 2; ++i) {
    plat::FileReplacement replacement(dos, names[i]);
    replacement.Write(*text[i]);
    replacement.Commit();
    replacement.Keep();
  }
  journal.Done();
}
