#pragma once
// The shared check of the record readers: the input is cut into records as a file of them would
// be (a short tail is no record), and each record read from its bytes and written back must give
// an image that reads and writes back to itself: whatever a length byte claims, nothing is read
// or written outside the record, and a second save of a record changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

template <typename Record>
void RoundTripRecords(const uint8_t* data, std::size_t size) {
  decltype(Record::raw) bytes{};
  const std::size_t recordSize = bytes.size();
  for (std::size_t at = 0; at + recordSize <= size; at += recordSize) {
    std::memcpy(bytes.data(), data + at, recordSize);
    const auto once = Record::FromBytes(bytes).ToBytes();
    const auto twice = Record::FromBytes(once).ToBytes();
    if (once != twice) std::abort();
  }
}
