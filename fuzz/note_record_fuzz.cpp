// NoteRecord: any bytes at all, record by record.
#include "formats/note_record.h"
#include "record_round_trip.h"

using formats::NoteRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  RoundTripRecords<NoteRecord>(data, size);
  return 0;
}
