#pragma once
// How a program ends. Ending the program (DoorExit, ShutDown, "end with exit code N") throws a
// ProgramExit that unwinds to main(); a DOS run-time input/output error throws a RunError that
// carries the DOS error number and the file. main() turns both into the exit code.
#include <exception>
#include <string>

namespace plat {

struct ProgramExit {
  int code = 0;
  // Why the program stops, when that needs saying: shown as a run-time error's report is.
  std::string report = {};
};

// DOS error numbers used as run-time error codes.
enum DosError : int {
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrTooManyFiles = 4,
  kErrAccessDenied = 5,
  kErrInvalidHandle = 6,
  kErrLockViolation = 33,
  kErrDiskRead = 100,
  kErrDiskWrite = 101,
  kErrFileNotOpen = 103,
};

// What the program was doing with the file when the error came: what a sysop must put right
// depends on it (a file the door only reads need not be writable).
enum class FileAccess { kOther, kOpeningToRead, kOpeningToWrite };

class RunError : public std::exception {
 public:
  // reason: why, in words a sysop can act on ("Permission denied", "line 11 is 'abc', not a
  // number"); the report itself stays the DOS one.
  RunError(int code, std::string file, std::string reason = {},
           FileAccess access = FileAccess::kOther);
  int code() const { return code_; }
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }
  FileAccess access() const { return access_; }
  // "Runtime error NNN: <what> (<file>)"
  std::string Report() const;
  const char* what() const noexcept override { return report_.c_str(); }

 private:
  int code_;
  std::string file_;
  std::string reason_;
  FileAccess access_;
  std::string report_;
};

// The text of a DOS run-time error number ("File not found", "Disk write error", ...).
std::string DosErrorText(int code);
// The DOS error number for a Linux errno value.
int DosErrorFromErrno(int err);

}  // namespace plat
