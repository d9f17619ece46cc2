#pragma once
// One field list per record: every field of a record image declared once, with where it sits,
// how its bytes are spelt and which member of the record holds it. That list alone reads a
// record (ReadFields), writes it (WriteFields) and is checked at compile time to fill the record
// without gap or overlap, each field as wide as its kind needs (FieldsFill). Adding a field is
// one line in the list and the member it names.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "formats/record_bytes.h"

namespace formats {

// How a field's bytes are spelt.
enum class FieldCoding {
  kString,      // a length byte and MaxLen() characters; the bytes after the value stay
  kBanner,      // fixed characters, a shorter value padded with blanks
  kCharsOver,   // fixed characters written over the start, the rest left as they were
  kByte,        // one byte
  kChar,        // one character
  kU16,         // 16-bit little-endian
  kStringSlots  // an array of equal string slots filling the field, each like kString
};

// The slotted field of the formats: a note's 15 lines, each a string slot of the same size.
inline constexpr std::size_t kStringSlotCount = 15;
using StringSlots = std::array<std::string, kStringSlotCount>;

// The record member a field is kept in.
template <typename Record>
using FieldMember = std::variant<std::string Record::*, uint8_t Record::*, char Record::*,
                                 uint16_t Record::*, StringSlots Record::*>;

template <typename Record>
struct FieldOf {
  RecordField at;
  FieldCoding coding;
  FieldMember<Record> member;
};

// The list entries, one per coding.
template <typename Record>
constexpr FieldOf<Record> StringField(RecordField at, std::string Record::*m) {
  return {at, FieldCoding::kString, m};
}
template <typename Record>
constexpr FieldOf<Record> BannerField(RecordField at, std::string Record::*m) {
  return {at, FieldCoding::kBanner, m};
}
template <typename Record>
constexpr FieldOf<Record> CharsOverField(RecordField at, std::string Record::*m) {
  return {at, FieldCoding::kCharsOver, m};
}
template <typename Record>
constexpr FieldOf<Record> ByteField(RecordField at, uint8_t Record::*m) {
  return {at, FieldCoding::kByte, m};
}
template <typename Record>
constexpr FieldOf<Record> CharField(RecordField at, char Record::*m) {
  return {at, FieldCoding::kChar, m};
}
template <typename Record>
constexpr FieldOf<Record> U16Field(RecordField at, uint16_t Record::*m) {
  return {at, FieldCoding::kU16, m};
}
template <typename Record>
constexpr FieldOf<Record> StringSlotsField(RecordField at, StringSlots Record::*m) {
  return {at, FieldCoding::kStringSlots, m};
}

namespace record_fields {

// The member's type matches the coding, and the field is as wide as the coding needs: one byte,
// two, a length byte and at least one character, or slots of equal size.
template <typename Record>
constexpr bool FieldFits(const FieldOf<Record>& f) {
  switch (f.coding) {
    case FieldCoding::kString:
      return std::holds_alternative<std::string Record::*>(f.member) && f.at.size >= 2 &&
             f.at.size <= 256;
    case FieldCoding::kBanner:
    case FieldCoding::kCharsOver:
      return std::holds_alternative<std::string Record::*>(f.member) && f.at.size >= 1;
    case FieldCoding::kByte:
      return std::holds_alternative<uint8_t Record::*>(f.member) && f.at.size == 1;
    case FieldCoding::kChar:
      return std::holds_alternative<char Record::*>(f.member) && f.at.size == 1;
    case FieldCoding::kU16:
      return std::holds_alternative<uint16_t Record::*>(f.member) && f.at.size == 2;
    case FieldCoding::kStringSlots:
      return std::holds_alternative<StringSlots Record::*>(f.member) &&
             f.at.size % kStringSlotCount == 0 && f.at.size / kStringSlotCount >= 2 &&
             f.at.size / kStringSlotCount <= 256;
  }
  return false;
}

// String slot i of a kStringSlots field.
constexpr RecordField Slot(RecordField whole, std::size_t i) {
  const std::size_t size = whole.size / kStringSlotCount;
  return {whole.offset + size * i, size};
}

}  // namespace record_fields

// True when the fields, in the order given, follow one another from offset 0 without gap or
// overlap, fill exactly recordSize bytes, and each fits its coding.
template <typename Record, std::size_t N>
constexpr bool FieldsFill(const std::array<FieldOf<Record>, N>& fields, std::size_t recordSize) {
  std::size_t at = 0;
  for (const FieldOf<Record>& f : fields) {
    if (f.at.offset != at || f.at.size == 0 || !record_fields::FieldFits(f)) return false;
    at = f.at.End();
  }
  return at == recordSize;
}

// Every field of the list from the record image into the record.
template <typename Record, std::size_t N>
void ReadFields(const std::array<FieldOf<Record>, N>& fields, const uint8_t* image, Record& r) {
  using namespace record_bytes;
  for (const FieldOf<Record>& f : fields) {
    switch (f.coding) {
      case FieldCoding::kString:
        r.*std::get<std::string Record::*>(f.member) = GetString(image, f.at);
        break;
      case FieldCoding::kBanner:
      case FieldCoding::kCharsOver:
        r.*std::get<std::string Record::*>(f.member) = GetChars(image, f.at);
        break;
      case FieldCoding::kByte: r.*std::get<uint8_t Record::*>(f.member) = image[f.at.offset]; break;
      case FieldCoding::kChar:
        r.*std::get<char Record::*>(f.member) = static_cast<char>(image[f.at.offset]);
        break;
      case FieldCoding::kU16:
        r.*std::get<uint16_t Record::*>(f.member) = GetU16(image, f.at.offset);
        break;
      case FieldCoding::kStringSlots: {
        auto& slots = r.*std::get<StringSlots Record::*>(f.member);
        for (std::size_t i = 0; i < slots.size(); ++i)
          slots[i] = GetString(image, record_fields::Slot(f.at, i));
        break;
      }
    }
  }
}

// Every field of the list from the record over the record image.
template <typename Record, std::size_t N>
void WriteFields(const std::array<FieldOf<Record>, N>& fields, const Record& r, uint8_t* image) {
  using namespace record_bytes;
  for (const FieldOf<Record>& f : fields) {
    switch (f.coding) {
      case FieldCoding::kString:
        PutString(image, f.at, r.*std::get<std::string Record::*>(f.member));
        break;
      case FieldCoding::kBanner:
        PutChars(image, f.at, r.*std::get<std::string Record::*>(f.member), ' ');
        break;
      case FieldCoding::kCharsOver:
        PutCharsOver(image, f.at, r.*std::get<std::string Record::*>(f.member));
        break;
      case FieldCoding::kByte: image[f.at.offset] = r.*std::get<uint8_t Record::*>(f.member); break;
      case FieldCoding::kChar:
        image[f.at.offset] = static_cast<uint8_t>(r.*std::get<char Record::*>(f.member));
        break;
      case FieldCoding::kU16:
        PutU16(image, f.at.offset, r.*std::get<uint16_t Record::*>(f.member));
        break;
      case FieldCoding::kStringSlots: {
        const auto& slots = r.*std::get<StringSlots Record::*>(f.member);
        for (std::size_t i = 0; i < slots.size(); ++i)
          PutString(image, record_fields::Slot(f.at, i), slots[i]);
        break;
      }
    }
  }
}

}  // namespace formats
