/*
 * Holds the one configuration record that the common units share.
 */
#include "common/config.h"

namespace common {

using formats::ConfigRecord;

ConfigRecord Config;

}  // namespace common
