#pragma once
// The in-memory configuration the door and BrimSet work on: the record read from Brimlet.Cfg
// (or, in BrimSet, being edited before it is saved). InitCommonUnit empties it.
#include "formats/config_record.h"

namespace common {

extern formats::ConfigRecord Config;

}  // namespace common
