#include "bench_home.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

using formats::ConfigRecord;
using formats::DefaultConfigRecord;
using formats::kNoteLineSlots;
using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

namespace bench {

BenchHome::BenchHome(const std::string& tag)
    : home_("COM1", "38400 BAUD,N,8,1", "brim-bench-" + tag + "."),
      config_(DefaultConfigRecord("Brimlet", "0.60", "Brimlet developers")) {
  // No censor list and no lock file: the door runs without them.
  config_.NoteCensoring = 0;
}

std::string BenchHome::DatabasePath() const { return Path(config_.DatabaseFile); }

void BenchHome::WriteConfig() const {
  home_.EditConfig([this](ConfigRecord& c) { c = config_; });
}

void BenchHome::WriteDorinfo(const std::string& port, const std::string& first,
                             const std::string& last) const {
  ::WriteDorinfo(home_.drop, port, "38400 BAUD,N,8,1", first, last, "100");
}

NoteRecord SampleNote(int64_t number, int lines) {
  NoteRecord note = NewNoteRecord("Brimlet", "0.60");
  note.AuthorName = "Caller " + std::to_string(number);
  for (int i = 0; i < lines && i < static_cast<int>(kNoteLineSlots); ++i) {
    note.NoteLines[static_cast<std::size_t>(i)] =
        "Line " + std::to_string(i + 1) + " of note " + std::to_string(number) +
        ": the quick brown fox jumps over the lazy dog, |14again|07 and again.";
  }
  note.LineCount = static_cast<uint16_t>(lines);
  note.Verb = "murmurs";
  note.Adverb = "happily";
  note.DateWritten = "03-04-94";
  note.TimeWritten = "09:30a";
  return note;
}

void BenchHome::WriteDatabase(int64_t count, int lines) const {
  std::FILE* out = std::fopen(DatabasePath().c_str(), "wb");
  if (!out) throw std::runtime_error("cannot create " + DatabasePath());
  // One record's bytes with the number patched in would be faster, but notes that differ are
  // what a real file holds; 100,000 of them take well under a second to build.
  for (int64_t n = 1; n <= count; ++n) {
    NoteBytes bytes = SampleNote(n, lines).ToBytes();
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
      std::fclose(out);
      throw std::runtime_error("cannot write " + DatabasePath());
    }
  }
  if (std::fclose(out) != 0) throw std::runtime_error("cannot write " + DatabasePath());
}

}  // namespace bench
