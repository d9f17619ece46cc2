#pragma once
// Everything the shared program units offer, for programs that use most of it.
#include "common/common_unit.h"
#include "common/config.h"
#include "common/display_adapter.h"
#include "common/file_tests.h"
#include "common/pipe_codes.h"
#include "common/rules.h"
#include "common/serial_port.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "common/time_texts.h"
