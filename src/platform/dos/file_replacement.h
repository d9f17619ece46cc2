#pragma once
// A file's whole contents replaced in one step, so that no reader ever sees it empty, short or
// mixed, with the way back kept until the writer says it is done.
//
// The new contents go to a new file beside the file: "NEWS.ans" gets "NEWS.ans.brimlet-Xk3p9q",
// a fresh name of the programs' own pattern (the name, ".brimlet-", six letters or digits),
// created exclusively (never through a file or a link someone put there). When the name is a
// symbolic link, the file it leads to is the one replaced, beside it: the link stays and leads
// to the new contents. Commit puts the new file on the disk, renames it over the old one, whose
// permissions (and owner and group, where the writer may give them) it takes, and puts the
// rename on the disk too (the directory synced); until Keep, the old contents stay reachable
// under a fresh name of their own (a second hard link), so that Undo can put them back in one
// step as well.
// A directory in the file's place is never replaced: it stays where it is, with its contents.
//
// Every failure throws RunError naming the file as the program named it; a rename, link, chmod
// or sync that fails is a write fault (101).
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/dos_file.h"

namespace plat {

class FileReplacement {
 public:
  // Creates the new file, empty. A directory in the file's place is refused (access denied).
  FileReplacement(const Dos& dos, std::string_view dosPath);
  // Undoes what was not kept.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The Linux path of the file replaced, past any symbolic links.
  const std::string& Target() const { return target_; }

  void Write(std::string_view text);
  // The new contents reach the disk and take the old ones' place.
  void Commit();
  // Before Commit the new file is removed; after it the old contents are back (or, when there
  // were none, the new file is removed). Never throws: false when something could not be put
  // back, which then stays as it is.
  bool Undo() noexcept;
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

// The Linux path of the file a DOS path names, past any symbolic links: where a replacement of
// it, or an append to it, lands. Throws RunError when that cannot be told.
std::string ReplacedPath(const Dos& dos, std::string_view dosPath);

// Removes the files a replacement of the file at a Linux path (past its links) may have left
// when its program was killed: regular files beside it named by the replacements' own pattern,
// and nothing else. Never throws; returns how many were removed.
int RemoveLeftovers(const std::string& target);

// Puts a rename, a new file or a removal in the directory of a Linux path on the disk. Throws
// the write fault (101) naming name when the directory cannot be synced.
void SyncDirectoryOf(const std::string& path, const std::string& name);

}  // namespace plat
