// ConfigRecord: any bytes at all, record by record.
#include "formats/config_record.h"
#include "record_round_trip.h"

using formats::ConfigRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  RoundTripRecords<ConfigRecord>(data, size);
  return 0;
}
