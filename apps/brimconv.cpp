// BrimConv: turns the version 0.50 Brimlet.Cfg of the current directory into the version 0.60
// one. It takes no arguments and talks to the local screen only.
#include "common/common_unit.h"
#include "convert/converter.h"
#include "driver/driver.h"
#include "platform/real_platform.h"

int main() {
  return plat::RunOnRealPc({}, [] {
    DriverStartup();
    InitCommonUnit();
    RunConverter();
  });
}
