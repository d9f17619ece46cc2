#pragma once
// Files as the programs open them: whole-block reads and writes, advisory locks, and every
// failure a RunError carrying the DOS error number and the file's name.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"

namespace plat {

// One open file, read and written by whole blocks. Every failure throws RunError with the DOS
// error number and the path as the program named it.
class DosFile {
 public:
  enum class Mode {
    kReadWrite,   // an existing file, read and write (DOS open mode 66)
    kReadOnly,    // an existing file, read only
    kAppend,      // created if missing; every write goes to the end (O_APPEND)
    kAppendRead,  // the same, and the file may be read as well
    kCreateNew,   // created, read and write; fails when the name exists, as a file or a link
  };
  enum class Lock { kShared, kExclusive };

  DosFile() = default;
  DosFile(const Dos& dos, std::string_view dosPath, Mode mode);
  ~DosFile();
  DosFile(DosFile&& other) noexcept;  // the Dos it was opened through must outlive its writes
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  int64_t Size() const;
  // The file has no name any more: it was removed while it was open.
  bool Unlinked() const;
  void Seek(int64_t pos);
  int64_t Position() const;
  // Reads up to n bytes at the position; returns how many were read (0 at the end).
  std::size_t Read(void* buf, std::size_t n);
  // Reads exactly n bytes or throws the read error (100) when the file ends first.
  void ReadExact(void* buf, std::size_t n);
  // Writes all n bytes with as few calls as possible, or throws (101 on a full disk).
  void Write(const void* buf, std::size_t n);
  void Write(std::string_view text) { Write(text.data(), text.size()); }
  void Truncate(int64_t size);
  void Sync();  // the data reaches the disk
  // An advisory lock of the whole file. It belongs to this open file, not to the process:
  // another DosFile of the same file, even in this process, waits for it, and closing another
  // descriptor of the file does not let it go. The wait goes in steps through the platform's
  // wait, each step running the Dos's lock watch (Dos::WatchLockWaits: the door's carrier
  // test, which may end the program), and gives up after kLockPatienceMs with LockTimeout.
  void LockWhole(Lock kind);
  // The lock, if nobody else holds one in its way; false at once otherwise.
  [[nodiscard]] bool TryLockWhole(Lock kind);
  void Unlock();
  void Close();  // errors on close throw as well

 private:
  [[noreturn]] void Fail(int err) const;
  [[noreturn]] void FailOpening(int err, Mode mode) const;
  int fd_ = -1;
  std::string name_;
  // The faults of the Dos it was opened through (shared, so that they outlive it).
  std::shared_ptr<std::vector<DiskFault>> faults_;
  std::shared_ptr<std::function<void()>> lockWatch_;
  DiskFault* FaultOnMe() const;
};

// How long a lock is waited for at most, and the step of the wait.
constexpr int kLockPatienceMs = 30000;
constexpr int kLockStepMs = 250;

// A lock that another program held for longer than kLockPatienceMs: DOS's lock violation.
class LockTimeout : public RunError {
 public:
  explicit LockTimeout(std::string file) : RunError(kErrLockViolation, std::move(file)) {}
};

// Holds a lock on the whole of an open file for as long as it lives: released on every way out
// of a scope, an error included.
class FileLock {
 public:
  FileLock(DosFile& file, DosFile::Lock kind) : file_(file) { file_.LockWhole(kind); }
  ~FileLock() { file_.Unlock(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  DosFile& file_;
};

}  // namespace plat
