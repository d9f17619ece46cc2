/*
 * Copies single fields between C++ values and the raw bytes of a record image. The caller supplies
 * the image and the field's place; nothing here knows the image's size, so the field must lie
 * inside it.
 */
#include "formats/record_bytes.h"

#include <algorithm>
#include <cstring>

namespace formats {

namespace record_bytes {

std::string GetString(const uint8_t* rec, RecordField f) {
  std::size_t len = std::min<std::size_t>(rec[f.offset], f.MaxLen());
  return std::string(reinterpret_cast<const char*>(rec + f.offset + 1), len);
}

// The length has to fit one byte, so the field may take at most 256 bytes. Writing "Al" over
// "Ghost" sets the length to 2 and leaves "ost" behind it.
void PutString(uint8_t* rec, RecordField f, std::string_view value) {
  std::size_t len = std::min(value.size(), f.MaxLen());
  rec[f.offset] = static_cast<uint8_t>(len);
  std::memcpy(rec + f.offset + 1, value.data(), len);
}

std::string GetChars(const uint8_t* rec, RecordField f) {
  return std::string(reinterpret_cast<const char*>(rec + f.offset), f.size);
}

void PutChars(uint8_t* rec, RecordField f, std::string_view value, char pad) {
  std::size_t len = std::min(value.size(), f.size);
  std::memcpy(rec + f.offset, value.data(), len);
  std::memset(rec + f.offset + len, static_cast<unsigned char>(pad), f.size - len);
}

void PutCharsOver(uint8_t* rec, RecordField f, std::string_view value) {
  std::memcpy(rec + f.offset, value.data(), std::min(value.size(), f.size));
}

// The bytes 0x34 0x12 give 0x34 | 0x1200 = 0x1234, whatever the machine's own byte order.
uint16_t GetU16(const uint8_t* rec, std::size_t offset) {
  return static_cast<uint16_t>(rec[offset] | (rec[offset + 1] << 8));
}

void PutU16(uint8_t* rec, std::size_t offset, uint16_t value) {
  rec[offset] = static_cast<uint8_t>(value & 0xFF);
  rec[offset + 1] = static_cast<uint8_t>(value >> 8);
}

std::string PadBanner(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

}  // namespace record_bytes

}  // namespace formats
