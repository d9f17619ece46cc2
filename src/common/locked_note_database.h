#pragma once
// The note database held by one save (the door's) or one change of the notes (BrimSet's): open
// under an exclusive lock from before the first write until the last. The saves of all nodes
// and BrimSet wait for the same lock, so they follow one another; the file is never replaced by
// the door, so every node locks the same file. The wait is bounded (platform/dos/dos_file.h: at
// most 30 s, watching the caller's carrier), and throws plat::LockTimeout naming the database.
//
// Once the lock is held, a save that an earlier run left unfinished (killed, or a power cut) is
// finished or undone first (save_journal.h), so that every holder starts from files that agree.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/note_record.h"
#include "platform/dos/dos_file.h"

namespace common {

// The bytes a note is stored as: the record with its banner and end-of-text byte set.
formats::NoteBytes StoredNoteBytes(const formats::NoteRecord& note);

class LockedNoteDatabase {
 public:
  // Opens the database (created when missing) and takes its lock; then finishes an unfinished
  // save.
  explicit LockedNoteDatabase(std::string dosPath);
  // Without Keep: what was appended is taken out again, and a database made for nothing is
  // removed.
  ~LockedNoteDatabase();
  LockedNoteDatabase(const LockedNoteDatabase&) = delete;
  LockedNoteDatabase& operator=(const LockedNoteDatabase&) = delete;

  const std::string& Path() const { return path_; }
  plat::DosFile& File() { return file_; }
  int64_t Size() const { return file_.Size(); }
  // Every whole record, the oldest first.
  std::vector<formats::NoteRecord> ReadAll();
  // The bytes from offset on, at most n.
  std::string ReadAt(int64_t offset, std::size_t n);

  // Appends the note as one record (its banner set here) and puts it on the disk, with the
  // database's directory when the database is new.
  void Append(const formats::NoteRecord& note);
  // Takes out what Append added and removes a database made for nothing; false when that
  // failed. Never throws.
  bool Undo() noexcept;
  void Keep() noexcept { kept_ = true; }

 private:
  std::string path_;
  plat::DosFile file_;
  bool created_ = false;
  int64_t appendedAt_ = -1;  // the size before the note
  bool kept_ = false;
};

}  // namespace common
