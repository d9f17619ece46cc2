/*
 * Prepares running a program under a user whom file permissions bind, as they do not bind root.
 */
#include "support/other_user.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

std::optional<uid_t> UserBoundByPermissions() {
  if (geteuid() != 0) return std::nullopt;
  return kUnprivilegedUser;
}

ReachableProgram::ReachableProgram(const std::string& program) {
  namespace fs = std::filesystem;
  path_ = dir_.Path() + "/" + fs::path(program).filename().string();
  std::error_code error;
  fs::copy_file(program, path_, error);
  // Other users need search permission on the directory as well as read and execute on the file,
  // hence both modes.
  if (error || chmod(dir_.Path().c_str(), 0755) != 0 || chmod(path_.c_str(), 0755) != 0)
    throw std::runtime_error("cannot copy " + program + " where every user can run it");
}
