/*
 * Answers whether files, directories and devices could be used by asking stat and access; only
 * OpenToRead opens the path it is given. The checks return false with the reason in *why, and
 * leave *why alone when they return true. Both write checks end in DirectoryTakesFiles when what
 * matters is making a new name.
 */
#include "platform/dos/file_access.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos/dos.h"

namespace plat {

int OpenToRead(const Dos& dos, const std::string& path, int flags) {
  flags |= O_RDONLY;
  if (dos.LeavesAccessTimes()) {
    int fd = ::open(path.c_str(), flags | O_NOATIME);
    // Only EPERM, the refusal of O_NOATIME to a non-owner, leads to the plain open below; other
    // failures, such as ENOENT, return -1 with errno intact.
    if (fd >= 0 || errno != EPERM) return fd;
  }
  return ::open(path.c_str(), flags);
}

namespace {

// The directory a file is in, or would be created in, must exist and be writable.
bool DirectoryTakesFiles(const std::string& path, std::string* why) {
  struct stat st;
  const std::size_t slash = path.find_last_of('/');
  // For "/NEWS.ans" the slash is at 0 and the substring would be empty, so the root is named
  // outright.
  const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *why = "no such directory: " + dir;
    return false;
  }
  // Adding a name to a directory takes both write and search permission.
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    *why = "its directory " + dir + " cannot be written: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool CanWrite(const Dos& dos, std::string_view dosPath, std::string* why) {
  const std::string path = dos.Resolve(dosPath);
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      *why = "it is a directory";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      *why = "it is not a regular file";
      return false;
    }
    if (access(path.c_str(), W_OK) != 0) {
      *why = std::strerror(errno);
      return false;
    }
    return true;
  }
  return DirectoryTakesFiles(path, why);
}

bool CanReplace(const Dos& dos, std::string_view dosPath, std::string* why) {
  std::string path = dos.Resolve(dosPath);
  char target[PATH_MAX];
  // The new file goes beside the link's target, so that directory is the one tested. When realpath
  // fails, as for a missing file, the unfollowed path stands.
  if (realpath(path.c_str(), target) != nullptr) path = target;
  return DirectoryTakesFiles(path, why);
}

bool CanLookIn(const Dos& dos, std::string_view dosDir, std::string* why) {
  const std::string path = dos.Resolve(dosDir);
  if (access(path.c_str(), R_OK | X_OK) == 0) return true;
  *why = std::strerror(errno);
  return false;
}

std::string ProcessUser() {
  const uid_t uid = geteuid();
  const std::string number = "uid " + std::to_string(uid);
  struct passwd entry;
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  // An unknown user is no error: the call returns 0 and leaves found null, so both are tested. The
  // name points into buf and is copied before returning.
  if (getpwuid_r(uid, &entry, buf.data(), buf.size(), &found) != 0 || found == nullptr)
    return number;
  return std::string(entry.pw_name) + " (" + number + ")";
}

bool CanUseDevice(const std::string& path, std::string* why) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  if (!S_ISCHR(st.st_mode)) {
    *why = "it is not a device";
    return false;
  }
  if (access(path.c_str(), R_OK | W_OK) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace plat
