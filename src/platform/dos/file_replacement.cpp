#include "platform/dos/file_replacement.h"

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

// A name beside path that nothing has yet: path + "." + six letters or digits, drawn afresh.
std::string FreshName(const std::string& path) {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string name;
  do {
    name = path + ".";
    for (int i = 0; i < 6; ++i) name += kChars[pick(random)];
  } while (Exists(name));
  return name;
}

}  // namespace

template <typename Step>
void FileReplacement::Reporting(Step step) {
  try {
    step();
  } catch (const RunError& e) {
    throw RunError(e.code(), name_);
  }
}

FileReplacement::FileReplacement(const Dos& dos, std::string_view dosPath)
    : name_(dosPath), target_(FollowLinks(dos.Resolve(dosPath))), new_(FreshName(target_)) {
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
  const auto fail = [&](int err) { throw RunError(DosErrorFromErrno(err), name_); };
  struct stat st;
  const bool hadOld = stat(target_.c_str(), &st) == 0;
  if (hadOld) {
    // The group stays too where the writer may give it, so that nodes running as users of
    // one group keep their access; elsewhere the file takes the writer's group.
    (void)!chown(new_.c_str(), static_cast<uid_t>(-1), st.st_gid);
    if (chmod(new_.c_str(), st.st_mode & 07777) != 0) fail(errno);
  }
  // The old contents keep a name of their own for Undo: a second link where the file system
  // has them, else the old file moved aside for the moment of the rename.
  bool movedAside = false;
  if (hadOld) {
    old_ = FreshName(target_);
    if (link(target_.c_str(), old_.c_str()) != 0) {
      if (rename(target_.c_str(), old_.c_str()) != 0) {
        old_.clear();
        fail(errno);
      }
      movedAside = true;
    }
  }
  if (rename(new_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    if (movedAside) rename(old_.c_str(), target_.c_str());
    else if (!old_.empty()) unlink(old_.c_str());
    old_.clear();
    fail(err);
  }
  committed_ = true;
}

void FileReplacement::Undo() noexcept {
  if (kept_) return;
  kept_ = true;  // there is nothing more to undo
  if (!committed_) {
    try {
      file_.Close();
    } catch (const RunError&) {
      // The file goes anyway.
    }
    unlink(new_.c_str());
  } else if (!old_.empty()) {
    rename(old_.c_str(), target_.c_str());
  } else {
    unlink(target_.c_str());
  }
}

void FileReplacement::Keep() noexcept {
  if (!committed_ || kept_) return;
  if (!old_.empty()) unlink(old_.c_str());
  kept_ = true;
}

}  // namespace plat
