#pragma once
// The door driver for the programs: the input/output layer between a program and the caller.
// Everything works on the global DriverState (driver_state.h) and reaches the machine through
// the platform. The driver's own units include the header of the unit they use, not this one.
#include "driver/driver_state.h"
#include "driver/driver_startup.h"
#include "driver/fossil_link.h"
#include "driver/input_path.h"
#include "driver/output_path.h"
#include "driver/status_line.h"
#include "driver/text_routines.h"
