#pragma once
// A door home directory of the benchmarks' own under /tmp (the tests' DoorHome): the
// configuration, a drop directory with a DORINFO1.DEF, and a note database of any number of
// notes written as NoteRecord bytes. Removed when the object goes.
#include <cstdint>
#include <string>

#include "formats/config_record.h"
#include "formats/note_record.h"
#include "support/door_home.h"

namespace bench {

class BenchHome {
 public:
  explicit BenchHome(const std::string& tag);

  const std::string& Dir() const { return home_.dir; }
  // Leaves the directory in place when the object goes (for profiling a door by hand).
  void Keep() { home_.made.Keep(); }
  std::string DropDir() const { return home_.drop; }
  std::string Path(const std::string& name) const { return home_.dir + "/" + name; }
  std::string DatabasePath() const;

  // Writes Brimlet.Cfg: the new-configuration defaults with the changes made to config().
  formats::ConfigRecord& config() { return config_; }
  const formats::ConfigRecord& config() const { return config_; }
  void WriteConfig() const;
  // Writes DORINFO1.DEF for a remote ANSI caller on COM1 (COM0: a local one).
  void WriteDorinfo(const std::string& port = "COM1", const std::string& first = "JOHN",
                    const std::string& last = "DOE") const;
  // Writes a database of `count` notes of `lines` lines each (each note numbered in its lines).
  void WriteDatabase(int64_t count, int lines = 15) const;

 private:
  DoorHome home_;
  formats::ConfigRecord config_;
};

// The note the benchmarks store: `lines` lines of text that carry the note's number.
formats::NoteRecord SampleNote(int64_t number, int lines);

}  // namespace bench
