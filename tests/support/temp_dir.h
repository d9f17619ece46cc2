#pragma once
// A directory of a test's own under /tmp ("/tmp/" + prefix + six random characters), made when
// the object is made and removed with all in it when it goes: the disk of the simulated PC, the
// home of a built program under test.
#include <string>

class TempDir {
 public:
  explicit TempDir(const std::string& prefix);  // std::runtime_error when none can be made
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }  // without a trailing "/"
  // Leaves the directory in place when the object goes (to look into it, or run a program there
  // by hand).
  void Keep() { keep_ = true; }

 private:
  std::string path_;
  bool keep_ = false;
};
