#include "platform/dos/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/errors.h"
#include "platform/dos/file_access.h"
#include "platform/platform.h"

namespace plat {

DosFile::DosFile(const Dos& dos, std::string_view dosPath, Mode mode)
    : name_(dosPath), faults_(dos.faults_), lockWatch_(dos.lockWatch_) {
  std::string path = dos.Resolve(dosPath);
  int flags = O_CLOEXEC;
  switch (mode) {
    // O_NONBLOCK: a FIFO in a record file's place is opened without waiting for a writer, and
    // it then has no size to read; a regular file does not mind the flag.
    case Mode::kReadWrite: flags |= O_RDWR | O_NONBLOCK | O_NOCTTY; break;
    case Mode::kReadOnly:
      flags |= O_NONBLOCK | O_NOCTTY;
      break;  // OpenToRead
    // A FIFO with nobody reading it is refused at once instead of waiting for a reader.
    case Mode::kAppend: flags |= O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY; break;
    case Mode::kAppendRead: flags |= O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY; break;
    // O_EXCL also refuses a symbolic link of that name, even one that leads nowhere.
    case Mode::kCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) FailOpening(EISDIR, mode);
  if (const DiskFault* fault = FaultOnMe(); fault && fault->readOnly && mode != Mode::kReadOnly)
    FailOpening(EACCES, mode);
  fd_ = mode == Mode::kReadOnly ? OpenToRead(dos, path, flags) : ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) {
    int err = errno;
    // DOS says "path not found" when a directory on the way is missing.
    if (err == ENOENT && mode != Mode::kReadWrite && mode != Mode::kReadOnly) err = ENOTDIR;
    if (err == ENOENT) {
      std::string dir = path.substr(0, path.find_last_of('/'));
      if (!dir.empty() && stat(dir.c_str(), &st) != 0) err = ENOTDIR;
    }
    FailOpening(err, mode);
  }
  // Writes wait as they would on any file: a FIFO's reader takes the lines at its own pace.
  if (mode == Mode::kAppend || mode == Mode::kAppendRead)
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(other.fd_),
      name_(std::move(other.name_)),
      faults_(std::move(other.faults_)),
      lockWatch_(std::move(other.lockWatch_)) {
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    faults_ = std::move(other.faults_);
    lockWatch_ = std::move(other.lockWatch_);
    other.fd_ = -1;
  }
  return *this;
}

void DosFile::Fail(int err) const { throw RunError(DosErrorFromErrno(err), name_); }

void DosFile::FailOpening(int err, Mode mode) const {
  throw RunError(
      DosErrorFromErrno(err), name_, std::strerror(err),
      mode == Mode::kReadOnly ? FileAccess::kOpeningToRead : FileAccess::kOpeningToWrite);
}

DiskFault* DosFile::FaultOnMe() const {
  if (!faults_ || faults_->empty()) return nullptr;
  const std::string_view base =
      std::string_view(name_).substr(name_.find_last_of("/\\") + 1);  // npos + 1 is 0
  for (DiskFault& fault : *faults_) {
    const std::size_t n = fault.nameStart.size();
    if (base.size() >= n && SameIgnoringCase(base.substr(0, n), fault.nameStart) &&
        (base.size() == n || base[n] == '.'))
      return &fault;
  }
  return nullptr;
}

int64_t DosFile::Size() const {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  struct stat st;
  if (fstat(fd_, &st) != 0) Fail(errno);
  return st.st_size;
}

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
  if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) throw RunError(kErrDiskWrite, name_);
}

bool DosFile::TryLockWhole(Lock kind) {
  if (fd_ < 0) throw RunError(kErrFileNotOpen, name_);
  struct flock fl {};
  fl.l_type = kind == Lock::kShared ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  // A lock of the open file (OFD): a second open of the same file in this process is another
  // holder, and closing it never drops this lock, as it would a process's lock. Other programs'
  // process locks and these lock each other out all the same.
  for (;;) {
    if (fcntl(fd_, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) return false;
    // A shared lock on a file opened write-only (or the reverse) is refused by the kernel; such
    // a file is not locked rather than not used.
    return true;
  }
}

void DosFile::LockWhole(Lock kind) {
  if (TryLockWhole(kind)) return;
  Platform& pc = Pc();
  const int64_t start = pc.clock().MonotonicMs();
  for (;;) {
    if (lockWatch_ && *lockWatch_) (*lockWatch_)();
    const int64_t now = pc.clock().MonotonicMs();
    if (now - start >= kLockPatienceMs) throw LockTimeout(name_);
    pc.LockWaitStep(kLockStepMs);
    if (TryLockWhole(kind)) return;
  }
}

void DosFile::Unlock() {
  if (fd_ < 0) return;
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fcntl(fd_, F_OFD_SETLK, &fl);
}

void DosFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw RunError(kErrDiskWrite, name_);
}

}  // namespace plat
