#pragma once
// The two bulletin files of one save, written so that the save either publishes its whole entry
// in both or leaves both as they were.
//
// A bulletin that starts afresh (SINGLE mode, or MULTI mode without the ANSI file) is replaced
// in one step: the new contents go to a fresh file beside it, which is renamed over it only
// once it is whole and on the disk (platform/dos/file_replacement.h). A bulletin that is a
// symbolic link the sysop placed (into the BBS's text folder, say) stays that link: the file it
// leads to is the one replaced. A MULTI-mode bulletin gets the entry appended, and is cut back
// to its old size when the save fails. A directory in a bulletin's place stays as it is: the
// files cannot be opened. The caller holds the save's lock (note_save.h) for the whole use, so
// the test whether the ANSI file exists and the writes belong to one save, and the files a
// killed save left beside the bulletins can be removed.
#include <memory>
#include <vector>

#include "common/bulletin_entry.h"
#include "common/bulletin_publisher.h"
#include "common/save_journal.h"

namespace door {

class BulletinFiles {
 public:
  BulletinFiles();
  // Puts back what was written and not kept.
  ~BulletinFiles();
  BulletinFiles(const BulletinFiles&) = delete;
  BulletinFiles& operator=(const BulletinFiles&) = delete;

  // Removes what a killed save left beside both files, then opens both files of BulletinBase
  // for this save without changing them yet. False when either cannot be opened (a directory
  // in its place, a folder that cannot be written or listed), or when a MULTI-mode bulletin is
  // to be appended to and its plain file is missing.
  bool Open();
  // The files start afresh with this entry (they begin with a screen clear).
  bool New() const { return new_; }
  // What the save's journal keeps of the two files for this text.
  std::vector<common::JournalFile> JournalFiles(const common::BulletinText& text) const;
  // Writes the entry into both files and puts it where the BBS reads it, on the disk. Throws
  // RunError, naming the file, when a step fails.
  void Publish(const common::BulletinText& text);
  // Puts back what Publish did; false when something could not be. Never throws.
  bool Undo() noexcept;
  // The entry stands.
  void Keep() noexcept;

 private:
  class File;
  std::unique_ptr<File> ansi_, plain_;
  bool new_ = false;
};

}  // namespace door
