#include "common/config.h"

using formats::ConfigRecord;

ConfigRecord Config;
