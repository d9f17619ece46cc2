#pragma once
// DOS as the programs see it: path strings, case-insensitive files, the environment, the version.
//
// A DOS path string may use "\" or "/" as separators; a drive letter "X:" stands for the root
// "/". Every existing component of a path is matched whatever its letter case, so
// "C:\BBS\DORINFO1.DEF" finds /bbs/dorinfo1.def; a component that does not exist yet keeps the
// spelling it was given, so a new file is created as spelled.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

class Dos {
 public:
  Dos();

  // The Linux path a DOS path string names (relative paths against the current directory).
  std::string Resolve(std::string_view dosPath) const;
  // True when the path names an existing file: not a directory, no wildcard characters.
  bool FileExists(std::string_view dosPath) const;
  bool DirExists(std::string_view dosPath) const;
  // Names (as stored) of the entries of a directory whose name matches, ignoring case, a
  // pattern in which "?" stands for any one character; sorted.
  std::vector<std::string> Find(std::string_view dosDir, std::string_view pattern) const;
  // Puts the file fromDosPath in the place of toDosPath in one step (both in one directory), with
  // the permissions of the file it replaces when there is one. Throws RunError naming fromDosPath
  // when the permissions cannot be given, toDosPath when the rename fails.
  void ReplaceFile(std::string_view fromDosPath, std::string_view toDosPath) const;
  // Removes a file if it is there; never fails.
  void RemoveFile(std::string_view dosPath) const;

  std::optional<std::string> GetEnv(const std::string& name) const;
  void SetEnv(const std::string& name, std::optional<std::string> value);  // an override
  std::string CurrentDir() const { return cwd_; }  // a Linux path, no trailing "/"
  void SetCurrentDir(std::string dir) { cwd_ = std::move(dir); }

  int VersionMajor() const { return 6; }
  int VersionMinor() const { return 22; }

 private:
  std::string cwd_;
  std::map<std::string, std::optional<std::string>> envOverrides_;
  // Directories found on the way of earlier lookups: the path as spelled -> as it is on disk.
  mutable std::unordered_map<std::string, std::string> dirCache_;
};

// One open file, read and written by whole blocks. Every failure throws RunError with the DOS
// error number and the path as the program named it.
class DosFile {
 public:
  enum class Mode {
    kReadWrite,  // an existing file, read and write (DOS open mode 66)
    kReadOnly,   // an existing file, read only
    kCreate,     // created or truncated, read and write
    kAppend,     // created if missing; every write goes to the end (O_APPEND)
  };
  enum class Lock { kShared, kExclusive };

  DosFile() = default;
  DosFile(const Dos& dos, std::string_view dosPath, Mode mode);
  ~DosFile();
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  int64_t Size() const;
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
  void Sync();                // the data reaches the disk
  void LockWhole(Lock kind);  // advisory (fcntl) lock of the whole file, waiting for it
  void Unlock();
  void Close();  // errors on close throw as well

 private:
  [[noreturn]] void Fail(int err) const;
  int fd_ = -1;
  std::string name_;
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
