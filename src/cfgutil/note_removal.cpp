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
  RecordFileOf<NoteRecord>(path).Replace(rest.data(), rest.size());
  // The new file's lock is taken while the old one is still held: a save that opened the new
  // file first is waited for and its note is in what is published; the saves waiting on the old
  // file find it gone once it is let go, and wait for this one.
  LockedNoteDatabase replaced(path);
  old->Keep();
  old.reset();
  PublishBulletins(replaced, BulletinBaseOf(Config.BulletinFile), Config.BulletinMode);
  replaced.Keep();
  return NoteRemoval::kRemoved;
}
