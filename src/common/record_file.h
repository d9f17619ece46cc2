#pragma once
// Files of fixed-size records: the note database, NoNote.cfg and Brimlet.Cfg. Each call opens
// the file (read/write, deny-none, as every program of the suite opens its record files), does
// one whole-record operation under an advisory lock and closes it again, so that several nodes
// can share the files: readers take a shared lock, writers an exclusive one.
//
// Every failure of the file system throws plat::RunError naming the file; nothing is retried.
// Reading never trusts the size: a record that the file does not hold whole is not read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace plat {
class DosFile;
}

namespace common {

class RecordFile {
 public:
  RecordFile(std::string dosPath, std::size_t recordSize)
      : path_(std::move(dosPath)), recordSize_(recordSize) {}

  const std::string& Path() const { return path_; }
  std::size_t RecordSize() const { return recordSize_; }

  [[nodiscard]] bool Exists() const;
  // The size in bytes; -1 when the file does not exist.
  [[nodiscard]] int64_t SizeBytes() const;
  // The number of whole records; 0 when the file does not exist.
  [[nodiscard]] int64_t Count() const;

  // Reads record n (from 0) into buf. False when the file does not exist or does not hold
  // record n whole.
  [[nodiscard]] bool Read(int64_t n, void* buf) const;
  // Reads the first records of the file, at most count of them, into buf in one go and returns
  // how many it holds whole (0 when the file does not exist); the rest of buf is left as it is.
  [[nodiscard]] int64_t ReadFirst(int64_t count, void* buf) const;

  // Appends one record after the last whole one, creating the file when it does not exist, and
  // returns its number. The position is taken under the lock, so appends of several nodes
  // never overlap; a write that fails part-way cuts the file back to its old size before the
  // error is reported, so no reader meets a torn record.
  int64_t Append(const void* buf);
  // The same on this file already open for appending and locked by the caller, who holds the
  // lock for longer. Returns the size the file had before, in whole records: cutting the file
  // back to it takes the record out again.
  int64_t AppendTo(plat::DosFile& file, const void* buf) const;

  // Writes record n of an existing file in place and waits until it is on the disk.
  void Write(int64_t n, const void* buf);

  // Makes the file hold exactly data, creating it when it does not exist, so that the file is
  // never seen empty, short or mixed: the data goes to a new file of a fresh name, created
  // exclusively beside the file (beside the file a symbolic link leads to, the link kept),
  // reaches the disk, and is renamed over the old one, which keeps its permissions. On failure
  // the old file is as it was, or there is still none, and the new one is removed before the
  // error is reported.
  void Replace(const void* data, std::size_t size);

 private:
  std::string path_;
  std::size_t recordSize_;
};

// Typed access for the record types of the formats library (each has a byte-array `raw`,
// FromBytes and ToBytes).
template <typename Record>
constexpr std::size_t RecordSizeOf() {
  return std::tuple_size_v<decltype(Record::raw)>;
}

template <typename Record>
RecordFile RecordFileOf(std::string dosPath) {
  return RecordFile(std::move(dosPath), RecordSizeOf<Record>());
}

template <typename Record>
[[nodiscard]] std::optional<Record> ReadRecord(const RecordFile& file, int64_t n) {
  decltype(Record::raw) bytes{};
  if (bytes.size() != file.RecordSize() || !file.Read(n, bytes.data())) return std::nullopt;
  return Record::FromBytes(bytes);
}

template <typename Record>
int64_t AppendRecord(RecordFile& file, const Record& record) {
  auto bytes = record.ToBytes();
  return file.Append(bytes.data());
}

template <typename Record>
void WriteRecord(RecordFile& file, int64_t n, const Record& record) {
  auto bytes = record.ToBytes();
  file.Write(n, bytes.data());
}

}  // namespace common
