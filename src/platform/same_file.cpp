/*
 * Compares device and inode together, as an inode number is unique only within its device.
 */
#include "platform/same_file.h"

#include <sys/stat.h>

namespace plat {

bool SameFile(int a, int b) {
  struct stat sa {
  }, sb{};
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace plat
