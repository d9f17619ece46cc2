#pragma once
// Field access inside a fixed-size record image: little-endian numbers, length-prefixed strings,
// fixed character runs. Every access stays inside its field, whatever the bytes say: a length
// byte larger than the field's maximum yields the maximum.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace formats {

// The DOS end-of-text character that ends every banner, so that typing a file stops there.
inline constexpr uint8_t kBannerStopByte = 0x1A;

// A field of a record: where it starts and how many bytes it takes. For a string field the size
// counts the length byte, so a "string N" field has size N + 1.
struct RecordField {
  std::size_t offset;
  std::size_t size;
  constexpr std::size_t End() const { return offset + size; }
  // The most characters a string field holds.
  constexpr std::size_t MaxLen() const { return size - 1; }
};

namespace record_bytes {

// The value of a length-prefixed string field: at most MaxLen() characters.
std::string GetString(const uint8_t* rec, RecordField f);
// Writes the length byte and the characters of value (cut to MaxLen()); the bytes after the value
// are left as they are.
void PutString(uint8_t* rec, RecordField f, std::string_view value);

// All bytes of a fixed character field.
std::string GetChars(const uint8_t* rec, RecordField f);
// Writes value into a fixed character field, cut to the field's size; the positions after a
// shorter value are filled with pad.
void PutChars(uint8_t* rec, RecordField f, std::string_view value, char pad);
// Writes value over the start of a fixed character field, cut to the field's size; the positions
// after a shorter value keep the bytes already there.
void PutCharsOver(uint8_t* rec, RecordField f, std::string_view value);

uint16_t GetU16(const uint8_t* rec, std::size_t offset);
void PutU16(uint8_t* rec, std::size_t offset, uint16_t value);

// text cut to width characters and padded with blanks to exactly width.
std::string PadBanner(std::string_view text, std::size_t width);

}  // namespace record_bytes

}  // namespace formats
