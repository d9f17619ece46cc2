/*
 * Turns an errno value into a DOS error number and a DOS number into text, which RunError joins
 * with the file's name into one report line when it is constructed.
 */
#include "platform/dos/errors.h"

#include <cerrno>

namespace plat {

RunError::RunError(int code, std::string file, std::string reason, FileAccess access)
    : code_(code), file_(std::move(file)), reason_(std::move(reason)), access_(access) {
  // Composed once here so that what(), which is noexcept, only hands out a pointer; it stays valid
  // as long as the exception does. The reason and access are not part of it.
  report_ = Report();
}

std::string RunError::Report() const {
  // Padded to three digits: 2 becomes "002", 33 becomes "033", and 101 stays as it is.
  std::string number = std::to_string(code_);
  while (number.size() < 3) number.insert(number.begin(), '0');
  return "Runtime error " + number + ": " + DosErrorText(code_) + " (" + file_ + ")";
}

std::string DosErrorText(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 6: return "Invalid file handle";
    case 12: return "Invalid file access code";
    case 15: return "Invalid drive number";
    case 33: return "File locked by another program";
    case 100: return "Disk read error";
    case 101: return "Disk write error";
    case 102: return "File not assigned";
    case 103: return "File not open";
    case 104: return "File not open for input";
    case 105: return "File not open for output";
    case 106: return "Invalid numeric format";
    default: return "Input/output error";
  }
}

// Several errno values share a number, so the mapping cannot be reversed. An unlisted value such
// as EIO gives 100.
int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kErrPathNotFound;
    case EMFILE:
    case ENFILE: return kErrTooManyFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO:  // a FIFO opened for writing with nobody reading it
    case ETXTBSY:
    case EEXIST: return kErrAccessDenied;
    case EBADF: return kErrInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskWrite;
    default: return kErrDiskRead;
  }
}

}  // namespace plat
