#include "formats/note_record.h"

using namespace record_bytes;
namespace L = note_layout;

NoteRecord NoteRecord::FromBytes(const NoteBytes& bytes) {
  const uint8_t* b = bytes.data();
  NoteRecord r;
  r.raw = bytes;
  r.RecordBanner = GetChars(b, L::RecordBanner);
  r.RecordBannerStop = b[L::RecordBannerStop.offset];
  r.AuthorName = GetString(b, L::AuthorName);
  for (std::size_t i = 0; i < kNoteLineSlots; ++i) r.NoteLines[i] = GetString(b, L::NoteLine(i));
  r.LineCount = GetU16(b, L::LineCount.offset);
  r.Verb = GetString(b, L::Verb);
  r.Adverb = GetString(b, L::Adverb);
  r.AliasUsed = GetString(b, L::AliasUsed);
  r.DateWritten = GetString(b, L::DateWritten);
  r.TimeWritten = GetString(b, L::TimeWritten);
  return r;
}

NoteBytes NoteRecord::ToBytes() const {
  NoteBytes out = raw;
  uint8_t* b = out.data();
  PutChars(b, L::RecordBanner, RecordBanner, ' ');
  b[L::RecordBannerStop.offset] = RecordBannerStop;
  PutString(b, L::AuthorName, AuthorName);
  for (std::size_t i = 0; i < kNoteLineSlots; ++i) PutString(b, L::NoteLine(i), NoteLines[i]);
  PutU16(b, L::LineCount.offset, LineCount);
  PutString(b, L::Verb, Verb);
  PutString(b, L::Adverb, Adverb);
  PutString(b, L::AliasUsed, AliasUsed);
  PutString(b, L::DateWritten, DateWritten);
  PutString(b, L::TimeWritten, TimeWritten);
  return out;
}

NoteRecord NewNoteRecord(std::string_view programName, std::string_view programVersion) {
  std::string banner(programName);
  banner.append(" v").append(programVersion);
  banner.append(" \xED User Notes Database File - Delete This To Erase Stored Messages");
  NoteRecord r;
  r.RecordBanner = PadBanner(banner, L::RecordBanner.size);
  r.RecordBannerStop = kBannerStopByte;
  return r;
}
