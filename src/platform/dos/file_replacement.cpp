#include "platform/dos/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"

namespace plat {
namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows in one lookup
constexpr std::string_view kTag = ".brimlet-";
constexpr std::size_t kDrawn = 6;
constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The file a path leads to, past any symbolic links; it need not exist (a link may lead to a
// file still to be made).
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return path;
    const std::string_view to(buf, static_cast<std::size_t>(n));
    if (to[0] == '/') path = to;
    else path.replace(path.find_last_of('/') + 1, std::string::npos, to);
  }
  return path;
}

// A name beside path that nothing has yet: path + ".brimlet-" + six letters or digits.
std::string FreshName(const std::string& path) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string name;
  do {
    name = path + std::string(kTag);
    for (std::size_t i = 0; i < kDrawn; ++i) name += kChars[pick(random)];
  } while (Exists(name));
  return name;
}

// True when entry is a name FreshName gives for the file called base.
bool IsLeftoverOf(std::string_view entry, std::string_view base) {
  if (entry.size() != base.size() + kTag.size() + kDrawn) return false;
  if (entry.substr(0, base.size()) != base || entry.substr(base.size(), kTag.size()) != kTag)
    return false;
  for (char c : entry.substr(base.size() + kTag.size()))
    if (std::string_view(kChars).find(c) == std::string_view::npos) return false;
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void WriteFault(const std::string& name) { throw RunError(kErrDiskWrite, name); }

}  // namespace

std::string ReplacedPath(const Dos& dos, std::string_view dosPath) {
  return FollowLinks(dos.Resolve(dosPath));
}

int RemoveLeftovers(const std::string& target) {
  const std::string dir = DirectoryOf(target);
  const std::string base = target.substr(target.find_last_of('/') + 1);
  DIR* d = opendir(dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = readdir(d)) {
    if (!IsLeftoverOf(e->d_name, base)) continue;
    const std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0)
      ++removed;
  }
  closedir(d);
  return removed;
}

void SyncDirectoryOf(const std::string& path, const std::string& name) {
  const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) WriteFault(name);
  const bool synced = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  ::close(fd);
  if (!synced) WriteFault(name);
}

template <typename Step>
void FileReplacement::Reporting(Step step) {
  try {
    step();
  } catch (const RunError& e) {
    throw RunError(e.code(), name_);
  }
}

FileReplacement::FileReplacement(const Dos& dos, std::string_view dosPath) : name_(dosPath) {
  Reporting([&] { target_ = ReplacedPath(dos, dosPath); });
  struct stat st;
  // A directory is no file to replace: renaming it aside would take the sysop's folder away.
  if (stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw RunError(kErrAccessDenied, name_);
  new_ = FreshName(target_);
  Reporting([&] { file_ = DosFile(dos, new_, DosFile::Mode::kCreateNew); });
}

FileReplacement::~FileReplacement() {
  if (!kept_) Undo();
}

void FileReplacement::Write(std::string_view text) {
  Reporting([&] { file_.Write(text); });
}

void FileReplacement::Commit() {
  Reporting([&] {
    file_.Sync();
    file_.Close();
  });
  struct stat st;
  const bool hadOld = lstat(target_.c_str(), &st) == 0;
  if (hadOld && S_ISDIR(st.st_mode)) throw RunError(kErrAccessDenied, name_);
  if (hadOld) {
    // The owner and the group stay too where the writer may give them: a sysop running BrimSet
    // as root must not leave the door's database to root, nor nodes running as users of one
    // group lose their access. Elsewhere the file takes the writer's user (and group, where
    // the writer is not of the old one's).
    if (chown(new_.c_str(), st.st_uid, st.st_gid) != 0)
      (void)!chown(new_.c_str(), static_cast<uid_t>(-1), st.st_gid);
    if (chmod(new_.c_str(), st.st_mode & 07777) != 0) WriteFault(name_);
  }
  // The old contents keep a name of their own for Undo: a second link where the file system
  // has them, else the old file moved aside for the moment of the rename.
  bool movedAside = false;
  if (hadOld) {
    old_ = FreshName(target_);
    if (link(target_.c_str(), old_.c_str()) != 0) {
      if (rename(target_.c_str(), old_.c_str()) != 0) {
        old_.clear();
        WriteFault(name_);
      }
      movedAside = true;
    }
  }
  if (rename(new_.c_str(), target_.c_str()) != 0) {
    if (movedAside) rename(old_.c_str(), target_.c_str());
    else if (!old_.empty()) unlink(old_.c_str());
    old_.clear();
    WriteFault(name_);
  }
  committed_ = true;
  SyncDirectoryOf(target_, name_);
}

bool FileReplacement::Undo() noexcept {
  if (kept_) return true;
  kept_ = true;  // there is nothing more to undo
  if (!committed_) {
    try {
      file_.Close();
    } catch (const RunError&) {
      // The file goes anyway.
    }
    return unlink(new_.c_str()) == 0 || errno == ENOENT;
  }
  if (!old_.empty()) return rename(old_.c_str(), target_.c_str()) == 0;
  return unlink(target_.c_str()) == 0;
}

void FileReplacement::Keep() noexcept {
  if (!committed_ || kept_) return;
  if (!old_.empty()) unlink(old_.c_str());
  kept_ = true;
}

}  // namespace plat
