#pragma once
// The note database: a plain sequence of 4109-byte records, oldest first, no header. A valid
// file's size is a whole multiple of 4109 (0 included).
//
//   off  size  field             type
//     0    80  RecordBanner      80 characters, no length byte: "<name> v<version> \xED User Notes
//                                Database File - Delete This To Erase Stored Messages",
//                                blank-padded (cut at 80)
//    80     1  RecordBannerStop  0x1A
//    81    41  AuthorName        string 40
//   122  3840  NoteLines         15 x string 255 (256 bytes each), lines 1 to 15
//  3962     2  LineCount         16-bit: the number of the note's last line
//  3964    31  Verb              string 30
//  3995    31  Adverb            string 30
//  4026    41  AliasUsed         string 40; empty means the note shows under AuthorName
//  4067    21  DateWritten       string 20 (MM-DD-YY)
//  4088    21  TimeWritten       string 20 (12-hour clock, e.g. 01:07p)
//
// LineCount may say anything in a damaged file; readers take at most 15 lines.
// A record read from a file keeps its bytes in `raw`; ToBytes() writes the fields over them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/record_bytes.h"
#include "formats/record_fields.h"

namespace formats {

inline constexpr std::size_t kNoteRecordSize = 4109;
inline constexpr std::size_t kNoteLineSlots = kStringSlotCount;
using NoteBytes = std::array<uint8_t, kNoteRecordSize>;

namespace note_layout {
inline constexpr RecordField RecordBanner{0, 80};
inline constexpr RecordField RecordBannerStop{80, 1};
inline constexpr RecordField AuthorName{81, 41};
inline constexpr RecordField NoteLines{122, 256 * kNoteLineSlots};
inline constexpr RecordField LineCount{3962, 2};
inline constexpr RecordField Verb{3964, 31};
inline constexpr RecordField Adverb{3995, 31};
inline constexpr RecordField AliasUsed{4026, 41};
inline constexpr RecordField DateWritten{4067, 21};
inline constexpr RecordField TimeWritten{4088, 21};
// Line slot i (0 to 14) of NoteLines.
constexpr RecordField NoteLine(std::size_t i) { return {NoteLines.offset + 256 * i, 256}; }
}  // namespace note_layout

struct NoteRecord {
  std::string RecordBanner;  // 80 characters
  uint8_t RecordBannerStop = 0;
  std::string AuthorName;  // 40
  StringSlots NoteLines;   // 255 each
  uint16_t LineCount = 0;
  std::string Verb;         // 30
  std::string Adverb;       // 30
  std::string AliasUsed;    // 40
  std::string DateWritten;  // 20
  std::string TimeWritten;  // 20

  NoteBytes raw{};

  static NoteRecord FromBytes(const NoteBytes& bytes);
  NoteBytes ToBytes() const;
};

// The one list of the record's fields: FromBytes and ToBytes go through it.
namespace note_fields {
namespace L = note_layout;
inline constexpr std::array<FieldOf<NoteRecord>, 10> kFields{
    {BannerField(L::RecordBanner, &NoteRecord::RecordBanner),
     ByteField(L::RecordBannerStop, &NoteRecord::RecordBannerStop),
     StringField(L::AuthorName, &NoteRecord::AuthorName),
     StringSlotsField(L::NoteLines, &NoteRecord::NoteLines),
     U16Field(L::LineCount, &NoteRecord::LineCount), StringField(L::Verb, &NoteRecord::Verb),
     StringField(L::Adverb, &NoteRecord::Adverb), StringField(L::AliasUsed, &NoteRecord::AliasUsed),
     StringField(L::DateWritten, &NoteRecord::DateWritten),
     StringField(L::TimeWritten, &NoteRecord::TimeWritten)}};
static_assert(FieldsFill(kFields, kNoteRecordSize), "NoteRecord fields must fill 4109 bytes");
}  // namespace note_fields

// A new record with its banner and banner stop set and every other field empty.
NoteRecord NewNoteRecord(std::string_view programName, std::string_view programVersion);

}  // namespace formats
