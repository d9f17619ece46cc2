#pragma once
// A call on a descriptor without waiting that found nothing to do (errno EAGAIN). POSIX lets
// EWOULDBLOCK be another number; on Linux the two are one, which a plain `a || b` of them would
// test twice.
#include <cerrno>

namespace plat {

inline bool WouldBlock(int err) {
#if EAGAIN == EWOULDBLOCK
  return err == EAGAIN;
#else
  return err == EAGAIN || err == EWOULDBLOCK;
#endif
}

}  // namespace plat
