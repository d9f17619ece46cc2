#pragma once
// Running a built program as a user other than the test's own. As root, file permissions bind
// nobody, so tests of what a read-only file or directory does run the program as the
// unprivileged user nobody; that user must be able to reach the program, which a build
// directory inside a private one (a clone in a 0700 directory) does not allow.
#include <sys/types.h>

#include <optional>
#include <string>

#include "support/temp_dir.h"

constexpr uid_t kUnprivilegedUser = 65534;  // nobody, and its group nogroup

// The user whose rights a test of permissions must run under: nobody when the test runs as root,
// none (the test's own user) otherwise.
std::optional<uid_t> UserBoundByPermissions();

// A copy of a program in a directory of its own that every user may enter and run it from; it
// goes with the object.
class ReachableProgram {
 public:
  explicit ReachableProgram(const std::string& program);  // std::runtime_error when it cannot
  const std::string& Path() const { return path_; }

 private:
  TempDir dir_{"brim_program."};
  std::string path_;
};
