#include "common/program_units.h"

#include "common/common_unit.h"
#include "driver/driver.h"
#include "platform/platform.h"

namespace common {

using driver::DriverStartup;

void StartUnits() {
  plat::Pc();  // a clear error, before any unit starts, when there is no platform
  DriverStartup();
  InitCommonUnit();
}

}  // namespace common
