#include "door/note_database.h"

#include "common/common_unit.h"
#include "common/config.h"
#include "common/record_file.h"
#include "door/door_state.h"
#include "platform/platform.h"

namespace {

constexpr int64_t kRecordSize = static_cast<int64_t>(kNoteRecordSize);

}  // namespace

std::string NoteDatabasePath() { return DoorState.HomeDir + Config.DatabaseFile; }

bool NoteDatabaseSizeValid() {
  plat::Dos& dos = plat::Pc().dos();
  std::string path = NoteDatabasePath();
  if (!dos.FileExists(path)) return true;
  plat::DosFile file(dos, path, plat::DosFile::Mode::kReadOnly);
  int64_t size;
  {
    plat::FileLock lock(file, plat::DosFile::Lock::kShared);
    size = file.Size();
  }
  file.Close();
  return size % kRecordSize == 0;
}

void AppendNote(const NoteRecord& note) {
  NoteRecord record = note;
  NoteRecord fresh = NewNoteRecord(ProgramName, ProgramVersion);
  record.RecordBanner = fresh.RecordBanner;
  record.RecordBannerStop = fresh.RecordBannerStop;
  RecordFile file = RecordFileOf<NoteRecord>(NoteDatabasePath());
  AppendRecord(file, record);
}

std::optional<NoteRecord> ReadCurrentNote() {
  RecordFile file = RecordFileOf<NoteRecord>(NoteDatabasePath());
  int64_t records = file.Count();
  if (records == 0) return std::nullopt;
  return ReadRecord<NoteRecord>(file, records - 1);
}
