#include "platform/dos/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos/errors.h"
#include "platform/dos/file_access.h"

namespace plat {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

namespace {

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (name.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (pattern[i] != '?' && !SameIgnoringCase(name.substr(i, 1), pattern.substr(i, 1)))
      return false;
  return true;
}

// A directory opened for listing; nullptr when it cannot be.
DIR* OpenDirectory(const Dos& dos, const std::string& dir) {
  int fd = OpenToRead(dos, dir, O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* d = fdopendir(fd);
  if (!d) ::close(fd);
  return d;
}

[[noreturn]] void CannotTell(int err, const std::string& path) {
  throw RunError(DosErrorFromErrno(err), path);
}

// True when lstat's error says that nothing of that name is there; any other error (a disk
// error, a directory that may not be searched) leaves the question open.
bool SaysAbsent(int err) { return err == ENOENT || err == ENOTDIR; }

// The entry of dir whose name equals name ignoring case: the exact spelling first, found
// without listing the directory. None only when the directory was listed whole and holds no
// such name: a directory that cannot be listed, or a listing that fails on the way, is a
// run-time error naming it, never a missing file (the programs would write a new file over
// one they could not see).
std::optional<std::string> MatchEntry(const Dos& dos, const std::string& dir,
                                      const std::string& name) {
  struct stat st;
  std::string exact = (dir == "/" ? "" : dir) + "/" + name;
  if (lstat(exact.c_str(), &st) == 0) return name;
  if (!SaysAbsent(errno)) CannotTell(errno, exact);
  if (errno == ENOTDIR) return std::nullopt;  // dir is no directory: nothing is in it
  DIR* d = OpenDirectory(dos, dir.empty() ? "/" : dir);
  if (!d) {
    if (errno == ENOENT) return std::nullopt;
    CannotTell(errno, dir);
  }
  std::vector<std::string> candidates;
  for (;;) {
    errno = 0;
    dirent* e = readdir(d);
    if (!e) break;
    if (SameIgnoringCase(e->d_name, name)) candidates.emplace_back(e->d_name);
  }
  const int listingError = errno;
  closedir(d);
  if (listingError != 0) CannotTell(listingError, dir);
  if (candidates.empty()) return std::nullopt;
  std::sort(candidates.begin(), candidates.end());
  return candidates.front();
}

}  // namespace

Dos::Dos() {
  char buf[PATH_MAX];
  cwd_ = getcwd(buf, sizeof buf) ? buf : "/";
}

std::string Dos::Resolve(std::string_view dosPath) const {
  std::string p(dosPath);
  std::replace(p.begin(), p.end(), '\\', '/');
  bool absolute = false;
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
    p.erase(0, 2);
    absolute = true;  // a drive letter stands for the root
  }
  if (!p.empty() && p[0] == '/') absolute = true;
  std::string base = absolute ? "" : (cwd_ == "/" ? "" : cwd_);
  // Split into components, dropping empty ones and ".".
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i <= p.size()) {
    std::size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    if (!part.empty() && part != ".") {
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else {
        parts.push_back(part);
      }
    }
    i = j + 1;
  }
  std::string result = base;
  std::string spelled = base;
  bool exists = true;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    spelled += "/" + part;
    bool isDirectory = k + 1 < parts.size();
    // The directories on the way are looked up once: the door names the same upper-cased home
    // directory for every file, and each lookup would read every directory on the path again.
    if (exists && isDirectory) {
      if (auto hit = dirCache_.find(spelled); hit != dirCache_.end()) {
        result = hit->second;
        continue;
      }
    }
    std::string name = part;
    if (exists) {
      if (auto m = MatchEntry(*this, result.empty() ? "/" : result, part)) name = *m;
      else exists = false;
    }
    result += "/" + name;
    if (exists && isDirectory) dirCache_[spelled] = result;
  }
  if (result.empty()) result = "/";
  return result;
}

bool Dos::FileExists(std::string_view dosPath) const {
  if (dosPath.empty() || dosPath.find_first_of("*?") != std::string_view::npos) return false;
  const std::string path = Resolve(dosPath);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    // A link that leads nowhere is no file; an error of the disk leaves the question open.
    if (SaysAbsent(errno)) return false;
    CannotTell(errno, std::string(dosPath));
  }
  return !S_ISDIR(st.st_mode);
}

bool Dos::DirExists(std::string_view dosPath) const {
  struct stat st;
  try {
    return stat(Resolve(dosPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  } catch (const RunError&) {
    return false;  // a directory that cannot be looked up is none the programs can use
  }
}

std::vector<std::string> Dos::Find(std::string_view dosDir, std::string_view pattern) const {
  std::vector<std::string> names;
  std::string dir = Resolve(dosDir.empty() ? std::string_view(".") : dosDir);
  DIR* d = OpenDirectory(*this, dir);
  if (!d) return names;
  while (dirent* e = readdir(d))
    if (MatchesPattern(e->d_name, pattern)) names.emplace_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool Dos::RemoveFile(std::string_view dosPath) const {
  try {
    return unlink(Resolve(dosPath).c_str()) == 0 || errno == ENOENT;
  } catch (const RunError&) {
    return false;  // what cannot be looked up cannot be removed either
  }
}

std::optional<std::string> Dos::GetEnv(const std::string& name) const {
  if (auto it = envOverrides_.find(name); it != envOverrides_.end()) return it->second;
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  return std::nullopt;
}

void Dos::SetEnv(const std::string& name, std::optional<std::string> value) {
  envOverrides_[name] = std::move(value);
}

}  // namespace plat
