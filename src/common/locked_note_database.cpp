#include "common/locked_note_database.h"

#include "common/common_unit.h"
#include "common/file_tests.h"
#include "common/record_file.h"
#include "common/save_journal.h"
#include "platform/dos/errors.h"
#include "platform/dos/file_replacement.h"
#include "platform/platform.h"

namespace common {

using formats::kNoteRecordSize;
using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

constexpr int64_t kRecordSize = static_cast<int64_t>(kNoteRecordSize);

}  // namespace

NoteBytes StoredNoteBytes(const NoteRecord& note) {
  NoteRecord record = note;
  const NoteRecord fresh = NewNoteRecord(ProgramName, ProgramVersion);
  record.RecordBanner = fresh.RecordBanner;
  record.RecordBannerStop = fresh.RecordBannerStop;
  return record.ToBytes();
}

LockedNoteDatabase::LockedNoteDatabase(std::string dosPath) : path_(std::move(dosPath)) {
  // A database removed while this node waited for the lock (the sysop erasing the notes, or a
  // save that had created it for nothing) is no longer the file the others lock.
  do {
    created_ = !FileExists(path_);
    file_ = plat::DosFile(plat::Pc().dos(), path_, plat::DosFile::Mode::kAppendRead);
    file_.LockWhole(plat::DosFile::Lock::kExclusive);
  } while (file_.Unlinked());
  FinishUnfinishedSave(*this);
}

LockedNoteDatabase::~LockedNoteDatabase() {
  if (!kept_) Undo();
}

bool LockedNoteDatabase::Undo() noexcept {
  if (kept_) return true;
  kept_ = true;
  try {
    if (appendedAt_ >= 0) file_.Truncate(appendedAt_);
    appendedAt_ = -1;
    // Still under the lock: a node that waits for it finds the file gone and makes it afresh.
    if (created_ && file_.Size() == 0) plat::Pc().dos().RemoveFile(path_);
    return true;
  } catch (const plat::RunError&) {
    return false;
  }
}

std::vector<NoteRecord> LockedNoteDatabase::ReadAll() {
  const int64_t count = file_.Size() / kRecordSize;
  std::vector<NoteRecord> notes;
  notes.reserve(static_cast<std::size_t>(count));
  file_.Seek(0);
  for (int64_t n = 0; n < count; ++n) {
    NoteBytes bytes;
    file_.ReadExact(bytes.data(), bytes.size());
    notes.push_back(NoteRecord::FromBytes(bytes));
  }
  return notes;
}

std::string LockedNoteDatabase::ReadAt(int64_t offset, std::size_t n) {
  std::string bytes(n, '\0');
  file_.Seek(offset);
  bytes.resize(file_.Read(bytes.data(), n));
  return bytes;
}

void LockedNoteDatabase::Append(const NoteRecord& note) {
  const NoteBytes bytes = StoredNoteBytes(note);
  appendedAt_ = RecordFileOf<NoteRecord>(path_).AppendTo(file_, bytes.data());
  file_.Sync();
  if (created_) plat::SyncDirectoryOf(plat::Pc().dos().Resolve(path_), path_);
}

}  // namespace common
