#pragma once
// Brimlet.Cfg as BrimSet holds it: found or created in BrimSet's home (setup_home.h) at start-up,
// kept open for the whole run, rewritten whole at position 0 on each save. The record itself
// lives in `Config` (common/config.h); nothing changed there reaches the file before a save.
#include <string>

#include "formats/config_record.h"
#include "platform/dos/dos_file.h"

namespace brimset {

class ConfigFile {
 public:
  // The start-up tests and the reading of the record:
  // - a file that is not exactly 461 bytes is another version: the version conflict message,
  //   and the program ends (exit code 0) with the file untouched;
  // - an existing note database whose size is not a whole number of notes: the corruption
  //   message, and the program ends (exit code 0);
  // - no file: false, and nothing is created yet.
  bool OpenExisting();
  // Creates the missing file with NewRecord() and opens it.
  void Create();
  // A new configuration: the defaults and what RemoteAccess offers.
  static formats::ConfigRecord NewRecord();
  // Writes the record at position 0 and waits until it is on the disk.
  void Save();
  void Close() { file_.Close(); }

  static std::string FileName();  // "Brimlet.Cfg"
  static std::string Path();      // the file in the home

 private:
  void WriteRecord();
  plat::DosFile file_;
};

}  // namespace brimset
