#include "door/note_database.h"

#include "common/common_unit.h"
#include "common/config.h"
#include "common/file_tests.h"
#include "common/record_file.h"
#include "door/door_state.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace {

constexpr int64_t kRecordSize = static_cast<int64_t>(kNoteRecordSize);

}  // namespace

std::string NoteDatabasePath() { return DoorState.HomeDir + Config.DatabaseFile; }

bool NoteDatabaseSizeValid() {
  const std::string path = NoteDatabasePath();
  if (!FileExists(path)) return true;  // a missing database is an empty one
  plat::DosFile file(plat::Pc().dos(), path, plat::DosFile::Mode::kReadWrite);
  plat::FileLock lock(file, plat::DosFile::Lock::kShared);
  return file.Size() % kRecordSize == 0;
}

LockedNoteDatabase::LockedNoteDatabase() {
  const std::string path = NoteDatabasePath();
  // A database removed while this node waited for the lock (the sysop erasing the notes, or a
  // save that had created it for nothing) is no longer the file the others lock.
  do {
    created_ = !FileExists(path);
    file_ = plat::DosFile(plat::Pc().dos(), path, plat::DosFile::Mode::kAppend);
    file_.LockWhole(plat::DosFile::Lock::kExclusive);
  } while (file_.Unlinked());
}

LockedNoteDatabase::~LockedNoteDatabase() {
  if (kept_) return;
  try {
    if (appendedAt_ >= 0) file_.Truncate(appendedAt_);
    // Still under the lock: a node that waits for it finds the file gone and makes it afresh.
    if (created_ && file_.Size() == 0) plat::Pc().dos().RemoveFile(NoteDatabasePath());
  } catch (const plat::RunError&) {
    // The error that ended the save is the one reported.
  }
}

void LockedNoteDatabase::Append(const NoteRecord& note) {
  NoteRecord record = note;
  NoteRecord fresh = NewNoteRecord(ProgramName, ProgramVersion);
  record.RecordBanner = fresh.RecordBanner;
  record.RecordBannerStop = fresh.RecordBannerStop;
  const NoteBytes bytes = record.ToBytes();
  appendedAt_ = RecordFileOf<NoteRecord>(NoteDatabasePath()).AppendTo(file_, bytes.data());
}

void AppendNote(const NoteRecord& note) {
  LockedNoteDatabase database;
  database.Append(note);
  database.Keep();
}

std::optional<NoteRecord> ReadCurrentNote() {
  RecordFile file = RecordFileOf<NoteRecord>(NoteDatabasePath());
  int64_t records = file.Count();
  if (records == 0) return std::nullopt;
  return ReadRecord<NoteRecord>(file, records - 1);
}
