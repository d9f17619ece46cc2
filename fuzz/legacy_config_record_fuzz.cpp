// LegacyConfigRecord: any bytes at all, record by record.
#include "formats/legacy_config_record.h"
#include "record_round_trip.h"

using formats::LegacyConfigRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  RoundTripRecords<LegacyConfigRecord>(data, size);
  return 0;
}
