#pragma once
// Whether two open descriptors lead to one file (a terminal, a pipe, a socket, a disk file),
// however they were opened: the same device and inode. False when either is not open.
namespace plat {

bool SameFile(int a, int b);

}  // namespace plat
