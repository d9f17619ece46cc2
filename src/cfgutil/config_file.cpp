#include "cfgutil/config_file.h"

#include "cfgutil/ra_import.h"
#include "cfgutil/setup_home.h"
#include "common/common_unit.h"
#include "common/config.h"
#include "common/file_tests.h"
#include "common/record_file.h"
#include "common/save_journal.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "formats/note_record.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace brimset {

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::DefaultConfigRecord;
using formats::kConfigRecordSize;
using formats::kNoteRecordSize;

using common::Config;
using common::FileExists;
using common::FileSizeOf;
using common::FileUse;
using common::FinishUnfinishedSave;
using common::ProgramAuthor;
using common::ProgramName;
using common::ProgramVersion;
using common::RecordFileOf;
using common::UpperCase;
using common::WriteStyledLocal;

namespace {

// A refusal on the plain screen: an empty line, then each line, then the end with exit code 0.
[[noreturn]] void Refuse(const std::string& first, const std::string& second) {
  plat::Screen& s = plat::Pc().screen();
  s.WriteLn();
  WriteStyledLocal(first);
  s.WriteLn();
  WriteStyledLocal(second);
  s.WriteLn();
  throw plat::ProgramExit{0};
}

}  // namespace

std::string ConfigFile::FileName() { return ProgramName + ".Cfg"; }

std::string ConfigFile::Path() { return InSetupHome(FileName()); }

bool ConfigFile::OpenExisting() {
  const std::string name = Path();
  if (!FileExists(name)) return false;
  if (FileSizeOf(name) != static_cast<int32_t>(kConfigRecordSize))
    Refuse("\xFA Version Conflict - " + ProgramName + ".Cfg is not compatible with " + ProgramName +
               " v" + ProgramVersion + " \xFA",
           "\xFA You must run BrimConv.EXE if you are upgrading from v0.50. \xFA");
  file_ = plat::DosFile(plat::Pc().dos(), name, plat::DosFile::Mode::kReadWrite);
  ConfigBytes bytes;
  file_.Seek(0);
  file_.ReadExact(bytes.data(), bytes.size());
  file_.Seek(0);
  Config = ConfigRecord::FromBytes(bytes);

  const std::string db = SetupDatabasePath();
  // A save cut short (a door killed) leaves part of a record until it is finished or undone:
  // done here as the door's next run would, but only where BrimSet may change files at all.
  if (!plat::Pc().keyboard().Gone()) FinishUnfinishedSave(db);
  // BrimSet only reads the database, which the door (often another user) writes.
  if (FileExists(db) &&
      FileSizeOf(db, FileUse::kReadOnly) % static_cast<int32_t>(kNoteRecordSize) != 0) {
    file_.Close();
    Refuse("\xFA " + UpperCase(Config.DatabaseFile) + " is corrupt or invalid \xFA",
           "\xFA Please delete it so that " + ProgramName + " can function properly \xFA");
  }
  return true;
}

// The record is made whole before the file exists, and the file appears with all of it or not
// at all: a failed import or a full disk must not leave a short Brimlet.Cfg that every later
// start would refuse as another version.
ConfigRecord ConfigFile::NewRecord() {
  ConfigRecord record = DefaultConfigRecord(ProgramName, ProgramVersion, ProgramAuthor);
  ImportRemoteAccess(record);
  return record;
}

void ConfigFile::Create() {
  Config = NewRecord();
  const ConfigBytes bytes = Config.ToBytes();
  RecordFileOf<ConfigRecord>(Path()).Replace(bytes.data(), bytes.size());
  Config.raw = bytes;
  file_ = plat::DosFile(plat::Pc().dos(), Path(), plat::DosFile::Mode::kReadWrite);
}

void ConfigFile::Save() { WriteRecord(); }

void ConfigFile::WriteRecord() {
  ConfigBytes bytes = Config.ToBytes();
  file_.Seek(0);
  file_.Write(bytes.data(), bytes.size());
  file_.Sync();
  file_.Seek(0);
  // What the file now holds is what the next save writes over, so the bytes after a shortened
  // text stay as the longer one left them.
  Config.raw = bytes;
}

}  // namespace brimset
