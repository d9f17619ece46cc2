// BrimSet: the sysop's configuration utility, full screen on the terminal, in the current
// directory. Takes no arguments beyond --help and --version.
#include "cfgutil/brimset_program.h"
#include "common/common_unit.h"
#include "driver/driver.h"
#include "platform/command_line.h"
#include "platform/real_platform.h"

int main(int argc, char** argv) {
  InitCommonUnit();
  plat::CommandLine line;
  if (std::optional<int> answered =
          plat::AnswerCommandLine(argc, argv, BrimSetCommandLine(), &line)) {
    return *answered;
  }
  plat::RealPlatformOptions options;
  options.fullScreen = true;
  options.program = "brimset";
  return plat::RunOnRealPc(options, [] {
    DriverStartup();
    InitCommonUnit();
    RunBrimSet();
  });
}
