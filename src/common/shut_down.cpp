#include "common/common_unit.h"
#include "driver/driver.h"

namespace common {

using driver::DoorExit;

// DoorExit ends the program with the driver's exit code; it never returns.
void ShutDown() { DoorExit(); }

}  // namespace common
