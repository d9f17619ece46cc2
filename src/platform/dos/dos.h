#pragma once
// DOS as the programs see it: path strings, case-insensitive files, the environment, the version.
//
// A DOS path string may use "\" or "/" as separators; a drive letter "X:" stands for the root
// "/". Every existing component of a path is matched whatever its letter case, so
// "C:\BBS\DORINFO1.DEF" finds /bbs/dorinfo1.def; a component that does not exist yet keeps the
// spelling it was given, so a new file is created as spelled.
//
// "Could not tell" is never "absent": a name that exists exactly as spelled is found without
// listing its directory, and a lookup that needs a listing which fails (a disk error, a
// directory that may be searched but not read) throws RunError naming the directory, so that
// no program writes a new file over one it could not see.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

// True when two names are the same but for the case of the letters a to z, as DOS compares them.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// A fault of the disk under one set of files, for the simulated PC (the real PC has none): the
// file named nameStart, in any letter case, and those whose name goes on from it after a "."
// ("NEWS.ans" also hits the new files written to replace it, "NEWS.ans.brimlet-Xk3p9q", but
// "BRIMLET.DAT" not the save's journal, "BRIMLET.DAT-journal").
struct DiskFault {
  std::string nameStart;
  bool readOnly = false;  // opening for writing is refused, as for a read-only file
  int64_t room = -1;      // bytes that still fit before a write fails as on a full disk; -1: any
};

class Dos {
 public:
  Dos();

  // The Linux path a DOS path string names (relative paths against the current directory).
  // Throws RunError when a component's existence cannot be told.
  std::string Resolve(std::string_view dosPath) const;
  // True when the path names an existing file: not a directory, no wildcard characters.
  // Throws RunError when that cannot be told.
  bool FileExists(std::string_view dosPath) const;
  // True when the path names an existing directory; false also when that cannot be told.
  bool DirExists(std::string_view dosPath) const;
  // Names (as stored) of the entries of a directory whose name matches, ignoring case, a
  // pattern in which "?" stands for any one character; sorted.
  std::vector<std::string> Find(std::string_view dosDir, std::string_view pattern) const;
  // Removes a file if it is there; never throws. True when no file of that name is left.
  bool RemoveFile(std::string_view dosPath) const;

  std::optional<std::string> GetEnv(const std::string& name) const;
  void SetEnv(const std::string& name, std::optional<std::string> value);  // an override
  std::string CurrentDir() const { return cwd_; }  // a Linux path, no trailing "/"
  void SetCurrentDir(std::string dir) { cwd_ = std::move(dir); }

  // While set, files and directories read leave their access times as they were, as far as
  // Linux lets this process (file_access.h). The door's set-up check sets it.
  void LeaveAccessTimes(bool leave) { leaveAccessTimes_ = leave; }
  bool LeavesAccessTimes() const { return leaveAccessTimes_; }

  int VersionMajor() const { return 6; }
  int VersionMinor() const { return 22; }

  // Runs watch at each step of every wait for a file's lock (dos_file.h): the door's test of
  // the caller's carrier. Empty: nothing is watched but the time.
  void WatchLockWaits(std::function<void()> watch) { *lockWatch_ = std::move(watch); }

  // Faults of the simulated disk, kept until cleared; files already open meet them too.
  void InjectDiskFault(DiskFault fault) { faults_->push_back(std::move(fault)); }
  void ClearDiskFaults() { faults_->clear(); }

 private:
  friend class DosFile;
  std::shared_ptr<std::vector<DiskFault>> faults_ = std::make_shared<std::vector<DiskFault>>();
  std::shared_ptr<std::function<void()>> lockWatch_ = std::make_shared<std::function<void()>>();
  std::string cwd_;
  bool leaveAccessTimes_ = false;
  std::map<std::string, std::optional<std::string>> envOverrides_;
  // Directories found on the way of earlier lookups: the path as spelled -> as it is on disk.
  mutable std::unordered_map<std::string, std::string> dirCache_;
};

}  // namespace plat
