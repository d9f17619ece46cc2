// Counts the write calls a program makes on one descriptor, and the bytes they wrote, for the
// output figures. Loaded with LD_PRELOAD into the program being measured:
//
//   BRIM_COUNT_FD      the descriptor of the link when the program starts; every descriptor
//                      that refers to the same pipe or socket is counted (a program may open
//                      its standard output again, through /proc, to have a file of its own)
//   BRIM_COUNT_FILE    a file of at least 16 bytes, mapped shared: two 64-bit counters, the
//                      calls (write, writev, send, sendto, sendmsg) and the bytes they wrote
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
};

Counts* counts = nullptr;
dev_t watchedDev = 0;
ino_t watchedIno = 0;

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using WritevFn = ssize_t (*)(int, const struct iovec*, int);
using SendFn = ssize_t (*)(int, const void*, size_t, int);
using SendtoFn = ssize_t (*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t);
using SendmsgFn = ssize_t (*)(int, const struct msghdr*, int);

WriteFn realWrite = nullptr;
WritevFn realWritev = nullptr;
SendFn realSend = nullptr;
SendtoFn realSendto = nullptr;
SendmsgFn realSendmsg = nullptr;

__attribute__((constructor)) void StartCounting() {
  realWrite = Next<WriteFn>("write");
  realWritev = Next<WritevFn>("writev");
  realSend = Next<SendFn>("send");
  realSendto = Next<SendtoFn>("sendto");
  realSendmsg = Next<SendmsgFn>("sendmsg");
  const char* fd = std::getenv("BRIM_COUNT_FD");
  const char* file = std::getenv("BRIM_COUNT_FILE");
  if (!fd || !file) return;
  int f = open(file, O_RDWR | O_CLOEXEC);
  if (f < 0) return;
  void* map = mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED, f, 0);
  close(f);
  if (map == MAP_FAILED) return;
  struct stat st {};
  if (fstat(std::atoi(fd), &st) != 0) return;
  watchedDev = st.st_dev;
  watchedIno = st.st_ino;
  counts = static_cast<Counts*>(map);
}

bool Watched(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && st.st_dev == watchedDev && st.st_ino == watchedIno;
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

}  // extern "C"
