#pragma once
// Brimlet.Cfg as BrimSet holds it: found or created in the current directory at start-up, kept
// open for the whole run, rewritten whole at position 0 on each save. The record itself lives
// in `Config` (common/config.h); nothing changed there reaches the file before a save.
#include <string>

#include "platform/dos/dos_file.h"

class ConfigFile {
 public:
  // The start-up tests and the reading or creation of the record:
  // - a file that is not exactly 461 bytes is another version: the version conflict message,
  //   and the program ends (exit code 0) with the file untouched;
  // - an existing note database whose size is not a whole number of notes: the corruption
  //   message, and the program ends (exit code 0);
  // - no file: it is created with the defaults and what RemoteAccess offers.
  void Open();
  // Writes the record at position 0 and waits until it is on the disk.
  void Save();
  void Close() { file_.Close(); }

  static std::string FileName();  // "Brimlet.Cfg"

 private:
  void Create();
  void WriteRecord();
  plat::DosFile file_;
};
