/*
 * Converts a note record to and from its byte image and builds a new one with its banner set.
 */
#include "formats/note_record.h"

namespace formats {

using namespace record_bytes;
namespace L = note_layout;

NoteRecord NoteRecord::FromBytes(const NoteBytes& bytes) {
  NoteRecord r;
  r.raw = bytes;
  ReadFields(note_fields::kFields, bytes.data(), r);
  return r;
}

NoteBytes NoteRecord::ToBytes() const {
  NoteBytes out = raw;
  WriteFields(note_fields::kFields, *this, out.data());
  return out;
}

NoteRecord NewNoteRecord(std::string_view programName, std::string_view programVersion) {
  std::string banner(programName);
  banner.append(" v").append(programVersion);
  banner.append(" \xED User Notes Database File - Delete This To Erase Stored Messages");
  NoteRecord r;
  // The fixed text takes 68 characters, so "Brimlet" and "0.60" bring the banner to 79 before
  // padding.
  r.RecordBanner = PadBanner(banner, L::RecordBanner.size);
  r.RecordBannerStop = kBannerStopByte;
  return r;
}

}  // namespace formats
