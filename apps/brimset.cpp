// BrimSet: the sysop's configuration utility, full screen on the terminal, in the current
// directory. Takes no arguments.
#include "cfgutil/brimset_program.h"
#include "common/common_unit.h"
#include "driver/driver.h"
#include "platform/real_platform.h"

int main() {
  return plat::RunOnRealPc({}, [] {
    DriverStartup();
    InitCommonUnit();
    RunBrimSet();
  });
}
