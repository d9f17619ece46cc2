/*
 * Turns the path strings of DOS programs into Linux paths and does their file work on Linux
 * descriptors. Every path goes through Resolve, which walks it one component at a time, asks
 * MatchEntry for the spelling on disk and keeps the directories it has found in a cache. DosFile
 * resolves its path once, on opening, and from then on works on the descriptor alone, where -1
 * means not open. Its failures are thrown as RunError with the name the program gave, not the
 * resolved one. Simulated disk faults are shared with the Dos object, so a file already open meets
 * them too.
 */
#include "platform/dos.h"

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

#include "platform/errors.h"
#include "platform/file_access.h"

namespace plat {
namespace {

// Folds only a to z, by subtracting 32 ('a' 97 becomes 'A' 65); bytes of 80h and above must be
// equal as they stand.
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

// Each "?" takes exactly one character, so "NODE?.DAT" matches "node1.dat" but not "node10.dat". A
// "*" is an ordinary character here.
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
  // fdopendir owns the descriptor only when it succeeds, and closedir then closes it; on failure
  // it is still ours to close.
  if (!d) ::close(fd);
  return d;
}

// The entry of dir whose name equals name ignoring case: the exact spelling first.
std::optional<std::string> MatchEntry(const Dos& dos, const std::string& dir,
                                      const std::string& name) {
  struct stat st;
  std::string exact = (dir == "/" ? "" : dir) + "/" + name;
  // lstat rather than stat, so a symbolic link that leads nowhere still counts as an entry of that
  // name.
  if (lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = OpenDirectory(dos, dir.empty() ? "/" : dir);
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  std::vector<std::string> candidates;
  while (dirent* e = readdir(d)) {
    if (SameIgnoringCase(e->d_name, name)) candidates.emplace_back(e->d_name);
  }
  closedir(d);
  if (!candidates.empty()) {
    // readdir gives no fixed order. Sorting makes the choice repeatable: of "Foo.dat" and
    // "FOO.dat" the second wins, as 'O' (79) sorts before 'o' (111).
    std::sort(candidates.begin(), candidates.end());
    found = candidates.front();
  }
  return found;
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
    // The path becomes absolute even without a separator: "C:FOO" gives "/FOO", just as "C:\FOO"
    // does.
    p.erase(0, 2);
    absolute = true;  // a drive letter stands for the root
  }
  if (!p.empty() && p[0] == '/') absolute = true;
  std::string base = absolute ? "" : (cwd_ == "/" ? "" : cwd_);
  // Split into components, dropping empty ones and ".".
  std::vector<std::string> parts;
  std::size_t i = 0;
  // The last component ends at p.size(), which sets i to p.size() + 1 and ends the loop; an empty
  // path yields one empty component, which is dropped.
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
  // spelled follows the path as given and is the cache key; result follows it as found on disk.
  // For "\BBS\X.DAT" they may be "/BBS" and "/bbs" after the first step.
  std::string spelled = base;
  bool exists = true;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    spelled += "/" + part;
    // True for all but the last component, which is never cached: a file may appear or go between
    // two calls.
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
    // After the first component that is missing, the rest are appended as spelled with no lookup,
    // since nothing can exist below it.
    if (exists) {
      if (auto m = MatchEntry(*this, result.empty() ? "/" : result, part)) name = *m;
      else exists = false;
    }
    result += "/" + name;
    if (exists && isDirectory) dirCache_[spelled] = result;
  }
  // Only a path with no components under the root gets here empty, such as "\" or "C:".
  if (result.empty()) result = "/";
  return result;
}

bool Dos::FileExists(std::string_view dosPath) const {
  // An empty path would resolve to the current directory, and Linux allows "*" and "?" in real
  // file names, so both are refused before the lookup.
  if (dosPath.empty() || dosPath.find_first_of("*?") != std::string_view::npos) return false;
  struct stat st;
  if (stat(Resolve(dosPath).c_str(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode);
}

bool Dos::DirExists(std::string_view dosPath) const {
  struct stat st;
  return stat(Resolve(dosPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

void Dos::RemoveFile(std::string_view dosPath) const { unlink(Resolve(dosPath).c_str()); }

std::optional<std::string> Dos::GetEnv(const std::string& name) const {
  // An override holding no value hides the variable of the process's environment instead of
  // falling through to it.
  if (auto it = envOverrides_.find(name); it != envOverrides_.end()) return it->second;
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  return std::nullopt;
}

void Dos::SetEnv(const std::string& name, std::optional<std::string> value) {
  envOverrides_[name] = std::move(value);
}

// ---------------------------------------------------------------------------------------------

DosFile::DosFile(const Dos& dos, std::string_view dosPath, Mode mode)
    : name_(dosPath), faults_(dos.faults_) {
  std::string path = dos.Resolve(dosPath);
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::kReadWrite: flags |= O_RDWR; break;
    case Mode::kReadOnly: break;  // OpenToRead
    case Mode::kCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case Mode::kAppend: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    // O_EXCL also refuses a symbolic link of that name, even one that leads nowhere.
    case Mode::kCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  struct stat st;
  // Linux would open a directory for reading without complaint, so it is refused here before the
  // open.
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) Fail(EISDIR);
  if (const DiskFault* fault = FaultOnMe(); fault && fault->readOnly && mode != Mode::kReadOnly)
    Fail(EACCES);
  fd_ = mode == Mode::kReadOnly ? OpenToRead(dos, path, flags) : ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) {
    // Saved at once, because the stat below may change errno.
    int err = errno;
    // DOS says "path not found" when a directory on the way is missing.
    if (err == ENOENT && mode != Mode::kReadWrite && mode != Mode::kReadOnly) err = ENOTDIR;
    // Only the modes for existing files still have ENOENT here. For "/bbs/x.dat" it stays if
    // "/bbs" is there and becomes ENOTDIR if not; a file in the root leaves dir empty and needs no
    // check.
    if (err == ENOENT) {
      std::string dir = path.substr(0, path.find_last_of('/'));
      if (!dir.empty() && stat(dir.c_str(), &st) != 0) err = ENOTDIR;
    }
    Fail(err);
  }
}

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(other.fd_), name_(std::move(other.name_)), faults_(std::move(other.faults_)) {
  // The source must give up the descriptor, or its destructor would close the one now held here.
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    faults_ = std::move(other.faults_);
    other.fd_ = -1;
  }
  return *this;
}

void DosFile::Fail(int err) const { throw RunError(DosErrorFromErrno(err), name_); }

// Returns the first fault whose nameStart begins the file's base name, as a pointer into the
// shared list, so that Write can lower its room. Adding or clearing faults may invalidate the
// pointer.
DiskFault* DosFile::FaultOnMe() const {
  if (!faults_ || faults_->empty()) return nullptr;
  const std::string_view base =
      std::string_view(name_).substr(name_.find_last_of("/\\") + 1);  // npos + 1 is 0
  for (DiskFault& fault : *faults_)
    if (base.size() >= fault.nameStart.size() &&
        SameIgnoringCase(base.substr(0, fault.nameStart.size()), fault.nameStart))
      return &fault;
  return nullptr;
}

int64_t DosFile::Size() const {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  struct stat st;
  if (fstat(fd_, &st) != 0) Fail(errno);
  return st.st_size;
}

// A link count of 0 means the open file has no name left, as when another was renamed over it; a
// second hard link keeps this false.
bool DosFile::Unlinked() const {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  struct stat st;
  if (fstat(fd_, &st) != 0) Fail(errno);
  return st.st_nlink == 0;
}

void DosFile::Seek(int64_t pos) {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  if (lseek(fd_, pos, SEEK_SET) < 0) Fail(errno);
}

int64_t DosFile::Position() const {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  off_t p = lseek(fd_, 0, SEEK_CUR);
  if (p < 0) Fail(errno);
  return p;
}

// One read call may return less than asked, so the loop goes on; a result below n therefore means
// the file ended.
std::size_t DosFile::Read(void* buf, std::size_t n) {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(fd_, static_cast<char*>(buf) + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (errno == EISDIR) Fail(EISDIR);
      throw RunError(kErrDiskRead, name_);
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

void DosFile::ReadExact(void* buf, std::size_t n) {
  if (Read(buf, n) != n) throw RunError(kErrDiskRead, name_);
}

void DosFile::Write(const void* buf, std::size_t n) {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  // A full simulated disk takes what still fits, then fails as the real one does.
  bool diskFull = false;
  // With room 100, a first write of 60 leaves 40; a second of 60 is cut to 40, leaves 0 and throws
  // after those 40 bytes are written. The room is charged before the bytes go out.
  if (DiskFault* fault = FaultOnMe(); fault && fault->room >= 0) {
    diskFull = static_cast<uint64_t>(fault->room) < n;
    if (diskFull) n = static_cast<std::size_t>(fault->room);
    fault->room -= static_cast<int64_t>(n);
  }
  std::size_t done = 0;
  while (done < n) {
    ssize_t w = ::write(fd_, static_cast<const char*>(buf) + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      throw RunError(
          err == EBADF || err == EACCES || err == EPERM ? kErrAccessDenied : kErrDiskWrite, name_);
    }
    if (w == 0) throw RunError(kErrDiskWrite, name_);
    done += static_cast<std::size_t>(w);
  }
  if (diskFull) throw RunError(kErrDiskWrite, name_);
}

void DosFile::Truncate(int64_t size) {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  if (ftruncate(fd_, size) != 0) throw RunError(kErrDiskWrite, name_);
}

void DosFile::Sync() {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  // EINVAL and EROFS mean that this kind of file cannot be synced, which is not counted as a
  // failed write.
  if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) throw RunError(kErrDiskWrite, name_);
}

void DosFile::LockWhole(Lock kind) {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  // Zeroed start and length cover the file from its first byte to its end, however far it grows
  // later.
  struct flock fl {};
  fl.l_type = kind == Lock::kShared ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  // A shared lock on a file opened write-only (or the reverse) is refused by the kernel; such a
  // file is not locked rather than not used.
  while (fcntl(fd_, F_SETLKW, &fl) != 0) {
    if (errno == EINTR) continue;
    return;
  }
}

void DosFile::Unlock() {
  // No error on a closed file, so a FileLock can outlive Close; closing has already dropped the
  // lock.
  if (fd_ < 0) return;
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fcntl(fd_, F_SETLK, &fl);
}

void DosFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  // Cleared before the close, so that after a throw neither the destructor nor a second Close
  // touches a number that Linux may have given to another file.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw RunError(kErrDiskWrite, name_);
}

}  // namespace plat
