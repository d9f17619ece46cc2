#include "cfgutil/note_removal.h"

#include <memory>
#include <vector>

#include "cfgutil/setup_home.h"
#include "common/bulletin_base.h"
#include "common/bulletin_publisher.h"
#include "common/config.h"
#include "common/file_tests.h"
#include "common/locked_note_database.h"
#include "common/record_file.h"
#include "common/save_journal.h"

namespace brimset {

using formats::kNoteRecordSize;
using formats::NoteBytes;
using formats::NoteRecord;

using common::BulletinBaseOf;
using common::BulletinRepublication;
using common::Config;
using common::FileExists;
using common::LockedNoteDatabase;
using common::RecordFileOf;
using common::SaveJournal;

NoteRemoval RemoveStoredNote(int64_t n, const std::optional<NoteBytes>& shown) {
  const std::string path = SetupDatabasePath();
  // Taking the lock would make a missing database; removing a note never should.
  if (!FileExists(path)) return NoteRemoval::kNoSuchNote;
  auto old = std::make_unique<LockedNoteDatabase>(path);
  std::vector<NoteRecord> notes = old->ReadAll();
  if (n < 0 || n >= static_cast<int64_t>(notes.size())) return NoteRemoval::kNoSuchNote;
  if (shown && notes[static_cast<std::size_t>(n)].ToBytes() != *shown) return NoteRemoval::kChanged;

  // The other records as they are, byte for byte: a record keeps the bytes it was read from.
  std::vector<uint8_t> rest;
  rest.reserve((notes.size() - 1) * kNoteRecordSize);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    if (static_cast<int64_t>(i) == n) continue;
    const NoteBytes bytes = notes[i].ToBytes();
    rest.insert(rest.end(), bytes.begin(), bytes.end());
  }
  // Before the database changes, the journal says that the bulletins are to be published again
  // from it: a removal cut short anywhere from here on (killed, the power gone, a file that
  // cannot be written) is finished by the next holder of the lock, the old records or the new
  // ones being published alike.
  SaveJournal journal(*old, BulletinRepublication(BulletinBaseOf(Config.BulletinFile),
                                                  Config.BulletinMode));
  RecordFileOf<NoteRecord>(path).Replace(rest.data(), rest.size());
  // The new file's lock is taken while the old one is still held: a save that opened the new
  // file first is waited for and its note is in what is published; the saves waiting on the old
  // file find it gone once it is let go, and wait for this one. Taking the lock finishes the
  // journal, as for every holder: the bulletins are published from what the database now holds
  // and the journal goes (unless a save that came first did all that already).
  LockedNoteDatabase replaced(path);
  old->Keep();
  old.reset();
  replaced.Keep();
  return NoteRemoval::kRemoved;
}

}  // namespace brimset
