#include "door/note_database.h"

#include "common/common_unit.h"
#include "common/config.h"
#include "door/door_state.h"
#include "platform/platform.h"

namespace {

constexpr int64_t kRecordSize = static_cast<int64_t>(kNoteRecordSize);

// Releases the file's lock on every way out of a scope.
class LockGuard {
 public:
  LockGuard(plat::DosFile& file, plat::DosFile::Lock kind) : file_(file) { file_.LockWhole(kind); }
  ~LockGuard() { file_.Unlock(); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;

 private:
  plat::DosFile& file_;
};

}  // namespace

std::string NoteDatabasePath() { return DoorState.HomeDir + Config.DatabaseFile; }

bool NoteDatabaseSizeValid() {
  plat::Dos& dos = plat::Pc().dos();
  std::string path = NoteDatabasePath();
  if (!dos.FileExists(path)) return true;
  plat::DosFile file(dos, path, plat::DosFile::Mode::kReadOnly);
  int64_t size;
  {
    LockGuard lock(file, plat::DosFile::Lock::kShared);
    size = file.Size();
  }
  file.Close();
  return size % kRecordSize == 0;
}

void AppendNote(const NoteRecord& note) {
  NoteRecord record = NewNoteRecord(ProgramName, ProgramVersion);
  std::string banner = record.RecordBanner;
  uint8_t stop = record.RecordBannerStop;
  record = note;
  record.RecordBanner = banner;
  record.RecordBannerStop = stop;
  NoteBytes bytes = record.ToBytes();

  // Every write goes to the end of the file, so the record lands after whatever another node
  // appended before it took the lock.
  plat::DosFile file(plat::Pc().dos(), NoteDatabasePath(), plat::DosFile::Mode::kAppend);
  {
    LockGuard lock(file, plat::DosFile::Lock::kExclusive);
    int64_t size = file.Size();
    // A tail that is not a whole record is no note: the new record takes its place.
    if (size % kRecordSize != 0) {
      size -= size % kRecordSize;
      file.Truncate(size);
    }
    try {
      file.Write(bytes.data(), bytes.size());
    } catch (...) {
      try {
        file.Truncate(size);
      } catch (...) {
      }
      throw;
    }
  }
  file.Close();
}

std::optional<NoteRecord> ReadCurrentNote() {
  plat::Dos& dos = plat::Pc().dos();
  std::string path = NoteDatabasePath();
  if (!dos.FileExists(path)) return std::nullopt;
  plat::DosFile file(dos, path, plat::DosFile::Mode::kReadOnly);
  NoteBytes bytes;
  {
    LockGuard lock(file, plat::DosFile::Lock::kShared);
    int64_t records = file.Size() / kRecordSize;
    if (records == 0) return std::nullopt;
    file.Seek((records - 1) * kRecordSize);
    file.ReadExact(bytes.data(), bytes.size());
  }
  file.Close();
  return NoteRecord::FromBytes(bytes);
}
