/*
 * Defines the single configuration record that the program's units share.
 */
#include "common/config.h"

ConfigRecord Config;
