#pragma once
// A file's whole contents replaced in one step, so that no reader ever sees it empty, short or
// mixed, with the way back kept until the writer says it is done.
//
// The new contents go to a new file beside the file: "NEWS.ans" gets "NEWS.ans.Xk3p9q", a
// fresh name, created exclusively (never through a file or a link someone put there). When the
// name is a symbolic link, the file it leads to is the one replaced, beside it: the link stays
// and leads to the new contents. Commit renames the new file over the old one, whose permissions
// (and group, where the writer may give it) it takes; until Keep, the old contents stay reachable
// under a fresh name of their own (a second hard link), so that Undo can put them back in one step
// as well.
//
// Every failure throws RunError naming the file as the program named it.
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/dos_file.h"

namespace plat {

class FileReplacement {
 public:
  // Creates the new file, empty.
  FileReplacement(const Dos& dos, std::string_view dosPath);
  // Undoes what was not kept.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::string_view text);
  // The new contents reach the disk and take the old ones' place.
  void Commit();
  // Before Commit the new file is removed; after it the old contents are back (or, when there
  // were none, the new file is removed). Never fails: what cannot be put back stays as it is.
  void Undo() noexcept;
  // The replacement stands: the old contents are let go.
  void Keep() noexcept;

 private:
  template <typename Step>
  void Reporting(Step step);

  std::string name_;    // as the program names the file
  std::string target_;  // the Linux path of the file replaced, past any symbolic links
  std::string new_, old_;
  DosFile file_;
  bool committed_ = false, kept_ = false;
};

}  // namespace plat
