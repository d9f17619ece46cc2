#include "door/bulletin_files.h"

#include <optional>

#include "common/config.h"
#include "common/file_tests.h"
#include "door/door_state.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/dos/file_replacement.h"
#include "platform/platform.h"

namespace door {

using common::BulletinText;
using common::Config;
using common::FileExists;
using common::JournalFile;
using common::kBulletinSingle;

// One of the two files: replaced whole, or appended to.
class BulletinFiles::File {
 public:
  File(const std::string& dosPath, bool fresh) {
    const plat::Dos& dos = plat::Pc().dos();
    target_ = plat::ReplacedPath(dos, dosPath);
    plat::RemoveLeftovers(target_);
    if (fresh) {
      replacement_.emplace(dos, dosPath);
    } else {
      appended_ = plat::DosFile(dos, dosPath, plat::DosFile::Mode::kAppend);
      oldSize_ = appended_.Size();
    }
  }

  ~File() { Undo(); }

  JournalFile Journal(const std::string& text) const {
    return {target_, replacement_ ? -1 : oldSize_, text};
  }

  void Write(const std::string& text) {
    if (replacement_) replacement_->Write(text);
    else appended_.Write(text);
  }

  void Commit() {
    if (replacement_) replacement_->Commit();
    else appended_.Sync();
  }

  bool Undo() noexcept {
    if (done_) return true;
    done_ = true;
    if (replacement_) return replacement_->Undo();
    try {
      appended_.Truncate(oldSize_);
      appended_.Sync();
      appended_.Close();
      return true;
    } catch (const plat::RunError&) {
      return false;
    }
  }

  void Keep() noexcept {
    done_ = true;
    if (replacement_) return replacement_->Keep();
    try {
      appended_.Close();
    } catch (const plat::RunError&) {
      // The entry is whole and on the disk; a failing close changes nothing of that.
    }
  }

 private:
  std::string target_;
  std::optional<plat::FileReplacement> replacement_;
  plat::DosFile appended_;
  int64_t oldSize_ = 0;
  bool done_ = false;
};

BulletinFiles::BulletinFiles() = default;
BulletinFiles::~BulletinFiles() = default;

bool BulletinFiles::Open() {
  const std::string& base = DoorState.BulletinBase;
  try {
    // The ANSI file is tested as ".Ans", in any letter case; the name the door writes is tried
    // first, since a name spelt as on the disk is found without listing the folder.
    new_ = Config.BulletinMode == kBulletinSingle ||
           !(FileExists(base + ".ans") || FileExists(base + ".Ans"));
    if (!new_ && !FileExists(base + ".asc")) return false;
    ansi_ = std::make_unique<File>(base + ".ans", new_);
    plain_ = std::make_unique<File>(base + ".asc", new_);
  } catch (const plat::RunError&) {
    ansi_.reset();
    plain_.reset();
    return false;
  }
  return true;
}

std::vector<JournalFile> BulletinFiles::JournalFiles(const BulletinText& text) const {
  return {ansi_->Journal(text.Ansi), plain_->Journal(text.Plain)};
}

void BulletinFiles::Publish(const BulletinText& text) {
  plain_->Write(text.Plain);
  ansi_->Write(text.Ansi);
  // Both texts are written before either file is committed, so a failed write leaves neither
  // committed.
  plain_->Commit();
  ansi_->Commit();
}

bool BulletinFiles::Undo() noexcept {
  const bool plain = plain_->Undo();
  const bool ansi = ansi_->Undo();
  return plain && ansi;
}

void BulletinFiles::Keep() noexcept {
  plain_->Keep();
  ansi_->Keep();
}

}  // namespace door
