// Counts the write calls a program makes on one descriptor, and the bytes they wrote, for the
// output figures. Loaded with LD_PRELOAD into the program being measured:
//
//   BRIM_COUNT_FD      the descriptor of the link when the program starts; every descriptor
//                      that refers to the same pipe or socket is counted (a program may open
//                      its standard output again, through /proc, to have a file of its own)
//   BRIM_COUNT_IN_FD   the descriptor the link reads from, when it is another (stdio's pipes)
//   BRIM_COUNT_FILE    a file of at least 24 bytes, mapped shared: three 64-bit counters, the
//                      calls (write, writev, send, sendto, sendmsg), the bytes they wrote, and
//                      the read calls (read, readv, recv, recvfrom, recvmsg) on the link
//
// The measuring process maps the same file and reads the counters whenever it likes, so it can
// take the difference around one screen. Without both variables nothing is counted.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

struct Counts {
  std::atomic<uint64_t> calls;
  std::atomic<uint64_t> bytes;
  std::atomic<uint64_t> reads;
};

Counts* counts = nullptr;
struct File {
  dev_t dev = 0;
  ino_t ino = 0;
  bool set = false;
} watched, watchedIn;

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using WritevFn = ssize_t (*)(int, const struct iovec*, int);
using SendFn = ssize_t (*)(int, const void*, size_t, int);
using SendtoFn = ssize_t (*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
using SendmsgFn = ssize_t (*)(int, const struct msghdr*, int);
using ReadFn = ssize_t (*)(int, void*, size_t);
using ReadvFn = ssize_t (*)(int, const struct iovec*, int);
using RecvFn = ssize_t (*)(int, void*, size_t, int);
using RecvfromFn = ssize_t (*)(int, void*, size_t, int, struct sockaddr*, socklen_t*);
using RecvmsgFn = ssize_t (*)(int, struct msghdr*, int);

WriteFn realWrite = nullptr;
WritevFn realWritev = nullptr;
SendFn realSend = nullptr;
SendtoFn realSendto = nullptr;
SendmsgFn realSendmsg = nullptr;
ReadFn realRead = nullptr;
ReadvFn realReadv = nullptr;
RecvFn realRecv = nullptr;
RecvfromFn realRecvfrom = nullptr;
RecvmsgFn realRecvmsg = nullptr;

File FileOf(const char* fd) {
  struct stat st {};
  if (!fd || fstat(std::atoi(fd), &st) != 0) return {};
  return {st.st_dev, st.st_ino, true};
}

__attribute__((constructor)) void StartCounting() {
  realWrite = Next<WriteFn>("write");
  realWritev = Next<WritevFn>("writev");
  realSend = Next<SendFn>("send");
  realSendto = Next<SendtoFn>("sendto");
  realSendmsg = Next<SendmsgFn>("sendmsg");
  realRead = Next<ReadFn>("read");
  realReadv = Next<ReadvFn>("readv");
  realRecv = Next<RecvFn>("recv");
  realRecvfrom = Next<RecvfromFn>("recvfrom");
  realRecvmsg = Next<RecvmsgFn>("recvmsg");
  const char* fd = std::getenv("BRIM_COUNT_FD");
  const char* file = std::getenv("BRIM_COUNT_FILE");
  if (!fd || !file) return;
  int f = open(file, O_RDWR | O_CLOEXEC);
  if (f < 0) return;
  void* map = mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED, f, 0);
  close(f);
  if (map == MAP_FAILED) return;
  watched = FileOf(fd);
  watchedIn = FileOf(std::getenv("BRIM_COUNT_IN_FD"));
  if (!watched.set) return;
  counts = static_cast<Counts*>(map);
}

bool Is(int fd, const File& file) {
  struct stat st {};
  return file.set && fstat(fd, &st) == 0 && st.st_dev == file.dev && st.st_ino == file.ino;
}

bool Watched(int fd) { return Is(fd, watched); }

ssize_t CountRead(int fd, ssize_t result) {
  if (counts && (Is(fd, watched) || Is(fd, watchedIn)))
    counts->reads.fetch_add(1, std::memory_order_relaxed);
  return result;
}

ssize_t Count(int fd, ssize_t result) {
  if (counts && Watched(fd)) {
    counts->calls.fetch_add(1, std::memory_order_relaxed);
    if (result > 0)
      counts->bytes.fetch_add(static_cast<uint64_t>(result), std::memory_order_relaxed);
  }
  return result;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) { return Count(fd, realWrite(fd, buf, n)); }

ssize_t writev(int fd, const struct iovec* iov, int n) { return Count(fd, realWritev(fd, iov, n)); }

ssize_t send(int fd, const void* buf, size_t n, int flags) {
  return Count(fd, realSend(fd, buf, n, flags));
}

ssize_t sendto(int fd, const void* buf, size_t n, int flags, const struct sockaddr* to,
               socklen_t toLen) {
  return Count(fd, realSendto(fd, buf, n, flags, to, toLen));
}

ssize_t sendmsg(int fd, const struct msghdr* msg, int flags) {
  return Count(fd, realSendmsg(fd, msg, flags));
}

ssize_t read(int fd, void* buf, size_t n) { return CountRead(fd, realRead(fd, buf, n)); }

ssize_t readv(int fd, const struct iovec* iov, int n) {
  return CountRead(fd, realReadv(fd, iov, n));
}

ssize_t recv(int fd, void* buf, size_t n, int flags) {
  return CountRead(fd, realRecv(fd, buf, n, flags));
}

ssize_t recvfrom(int fd, void* buf, size_t n, int flags, struct sockaddr* from,
                 socklen_t* fromLen) {
  return CountRead(fd, realRecvfrom(fd, buf, n, flags, from, fromLen));
}

ssize_t recvmsg(int fd, struct msghdr* msg, int flags) {
  return CountRead(fd, realRecvmsg(fd, msg, flags));
}

}  // extern "C"
