// LockedUserRecord: any bytes at all, record by record.
#include "formats/locked_user_record.h"
#include "record_round_trip.h"

using formats::LockedUserRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  RoundTripRecords<LockedUserRecord>(data, size);
  return 0;
}
