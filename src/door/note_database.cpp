/*
 * Adds notes at the end of the database file and reads the newest one back from there. The path is
 * put together from DoorState and Config on each call, so both must be filled in first. Appending
 * goes through LockedNoteDatabase, reading through a plain record file.
 */
#include "door/note_database.h"

#include "common/common_unit.h"
#include "common/config.h"
#include "common/file_tests.h"
#include "common/record_file.h"
#include "common/save_journal.h"
#include "door/door_state.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace door {

using formats::kNoteRecordSize;
using formats::NoteRecord;

using common::Config;
using common::FileExists;
using common::FinishUnfinishedSave;
using common::LockedNoteDatabase;
using common::ReadRecord;
using common::RecordFile;
using common::RecordFileOf;

namespace {

constexpr int64_t kRecordSize = static_cast<int64_t>(kNoteRecordSize);

}  // namespace

std::string NoteDatabasePath() { return DoorState.HomeDir + Config.DatabaseFile; }

bool NoteDatabaseSizeValid() {
  const std::string path = NoteDatabasePath();
  if (!FileExists(path)) return true;  // a missing database is an empty one
  plat::DosFile file(plat::Pc().dos(), path, plat::DosFile::Mode::kReadWrite);
  plat::FileLock lock(file, plat::DosFile::Lock::kShared);
  // An empty file passes and so does 41090 bytes, ten records; 4110 bytes leave a remainder of 1
  // and fail.
  return file.Size() % kRecordSize == 0;
}

void FinishUnfinishedNoteSave() { FinishUnfinishedSave(NoteDatabasePath()); }

void AppendNote(const NoteRecord& note) {
  LockedNoteDatabase database(NoteDatabasePath());
  database.Append(note);
  // Reached only when Append has returned without throwing.
  database.Keep();
}

std::optional<NoteRecord> ReadCurrentNote() {
  RecordFile file = RecordFileOf<NoteRecord>(NoteDatabasePath());
  int64_t records = file.Count();
  // Without this test an empty file would ask for record -1.
  if (records == 0) return std::nullopt;
  return ReadRecord<NoteRecord>(file, records - 1);
}

}  // namespace door
