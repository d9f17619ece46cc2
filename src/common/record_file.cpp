#include "common/record_file.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/dos/file_replacement.h"
#include "platform/platform.h"

namespace common {

using plat::DosFile;

namespace {

const plat::Dos& TheDos() { return plat::Pc().dos(); }

}  // namespace

bool RecordFile::Exists() const { return TheDos().FileExists(path_); }

int64_t RecordFile::SizeBytes() const {
  if (!Exists()) return -1;
  DosFile f(TheDos(), path_, DosFile::Mode::kReadOnly);
  // Under the lock, so that a node's append that is cutting back a torn record is waited for.
  plat::FileLock lock(f, DosFile::Lock::kShared);
  return f.Size();
}

int64_t RecordFile::Count() const {
  int64_t size = SizeBytes();
  return size <= 0 ? 0 : size / static_cast<int64_t>(recordSize_);
}

bool RecordFile::Read(int64_t n, void* buf) const {
  if (n < 0 || !Exists()) return false;
  DosFile f(TheDos(), path_, DosFile::Mode::kReadOnly);
  f.LockWhole(DosFile::Lock::kShared);
  int64_t at = n * static_cast<int64_t>(recordSize_);
  if (f.Size() < at + static_cast<int64_t>(recordSize_)) return false;
  f.Seek(at);
  f.ReadExact(buf, recordSize_);
  f.Unlock();
  f.Close();
  return true;
}

int64_t RecordFile::ReadFirst(int64_t count, void* buf) const {
  if (count <= 0 || !Exists()) return 0;
  DosFile f(TheDos(), path_, DosFile::Mode::kReadOnly);
  plat::FileLock lock(f, DosFile::Lock::kShared);
  const int64_t size = static_cast<int64_t>(recordSize_);
  const int64_t held = std::min(count, f.Size() / size);
  if (held > 0) f.ReadExact(buf, static_cast<std::size_t>(held * size));
  return held;
}

int64_t RecordFile::Append(const void* buf) {
  // Append mode creates a missing file without truncating one that another node has just
  // created, and every write lands at the end of the file.
  DosFile f(TheDos(), path_, DosFile::Mode::kAppend);
  f.LockWhole(DosFile::Lock::kExclusive);
  const int64_t whole = AppendTo(f, buf);
  f.Unlock();
  f.Close();
  return whole / static_cast<int64_t>(recordSize_);
}

int64_t RecordFile::AppendTo(DosFile& f, const void* buf) const {
  const int64_t oldSize = f.Size();
  const int64_t whole =
      oldSize / static_cast<int64_t>(recordSize_) * static_cast<int64_t>(recordSize_);
  // A partial record left at the end by a crash is no note; the new one takes its place.
  if (whole != oldSize) f.Truncate(whole);
  try {
    f.Write(buf, recordSize_);
  } catch (const plat::RunError&) {
    try {
      f.Truncate(whole);
    } catch (const plat::RunError&) {
      // The write error is the one to report.
    }
    throw;
  }
  return whole;
}

void RecordFile::Write(int64_t n, const void* buf) {
  if (n < 0) throw plat::RunError(plat::kErrDiskWrite, path_);
  DosFile f(TheDos(), path_, DosFile::Mode::kReadWrite);
  f.LockWhole(DosFile::Lock::kExclusive);
  f.Seek(n * static_cast<int64_t>(recordSize_));
  f.Write(buf, recordSize_);
  f.Sync();
  f.Unlock();
  f.Close();
}

void RecordFile::Replace(const void* data, std::size_t size) {
  plat::FileReplacement replacement(TheDos(), path_);
  replacement.Write(std::string_view(static_cast<const char*>(data), size));
  replacement.Commit();
  replacement.Keep();
}

}  // namespace common
