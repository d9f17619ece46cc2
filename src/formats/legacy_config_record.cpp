/*
 * Reads and writes the 435-byte record through the version 0.50 field list.
 */
#include "formats/legacy_config_record.h"

namespace formats {

using namespace record_bytes;
namespace L = legacy_config_layout;

LegacyConfigRecord LegacyConfigRecord::FromBytes(const LegacyConfigBytes& bytes) {
  LegacyConfigRecord r;
  // This raw hides the 461-byte one inherited from ConfigRecord, which stays zero.
  r.raw = bytes;
  ReadFields(legacy_config_fields::kFields, bytes.data(), r);
  return r;
}

LegacyConfigBytes LegacyConfigRecord::ToBytes() const {
  LegacyConfigBytes out = raw;
  WriteFields(legacy_config_fields::kFields, *this, out.data());
  return out;
}

}  // namespace formats
