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
  const int64_t size = RecordFileOf<NoteRecord>(NoteDatabasePath()).SizeBytes();
  return size < 0 || size % kRecordSize == 0;  // a missing database is an empty one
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
