#pragma once
// The version 0.60 configuration made from a version 0.50 one: every field version 0.50 had is
// carried across (strings cut to their maxima, which are the same in both versions), the banner
// is new, and the fields added since take the values a new configuration gets.
#include <string_view>

#include "formats/config_record.h"
#include "formats/legacy_config_record.h"

namespace brimconv {

formats::ConfigRecord ConvertLegacyConfig(const formats::LegacyConfigRecord& old,
                                          std::string_view programName,
                                          std::string_view programVersion,
                                          std::string_view programAuthor);

}  // namespace brimconv
