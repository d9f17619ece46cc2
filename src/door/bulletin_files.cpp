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

// One of the two files: replaced whole, or appended to.
class BulletinFiles::File {
 public:
  File(const std::string& dosPath, bool fresh) {
    const plat::Dos& dos = plat::Pc().dos();
    if (fresh) {
      replacement_.emplace(dos, dosPath);
    } else {
      appended_ = plat::DosFile(dos, dosPath, plat::DosFile::Mode::kAppend);
      oldSize_ = appended_.Size();
    }
  }

  ~File() {
    if (kept_ || replacement_) return;  // a replacement puts itself back
    try {
      appended_.Truncate(oldSize_);
      appended_.Close();
    } catch (const plat::RunError&) {
      // The error that ended the save is the one reported.
    }
  }

  void Write(const std::string& text) {
    if (replacement_) replacement_->Write(text);
    else appended_.Write(text);
  }

  void Commit() {
    if (replacement_) {
      replacement_->Commit();
    } else {
      appended_.Sync();
    }
  }

  void Keep() noexcept {
    kept_ = true;
    if (replacement_) return replacement_->Keep();
    try {
      appended_.Close();
    } catch (const plat::RunError&) {
      // The entry is whole and on the disk; a failing close changes nothing of that.
    }
  }

 private:
  std::optional<plat::FileReplacement> replacement_;
  plat::DosFile appended_;
  int64_t oldSize_ = 0;
  bool kept_ = false;
};

BulletinFiles::BulletinFiles() = default;
BulletinFiles::~BulletinFiles() = default;

bool BulletinFiles::Open() {
  const std::string& base = DoorState.BulletinBase;
  try {
    new_ = Config.BulletinMode == kBulletinSingle || !FileExists(base + ".Ans");
    if (!new_ && !FileExists(base + ".asc")) return false;
    ansi_ = std::make_unique<File>(base + ".ans", new_);
    plain_ = std::make_unique<File>(base + ".asc", new_);
  } catch (const plat::RunError&) {
    return false;
  }
  return true;
}

void BulletinFiles::Publish(const BulletinText& text) {
  plain_->Write(text.Plain);
  ansi_->Write(text.Ansi);
  plain_->Commit();
  ansi_->Commit();
}

void BulletinFiles::Keep() noexcept {
  plain_->Keep();
  ansi_->Keep();
}
