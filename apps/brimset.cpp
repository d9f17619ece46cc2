// BrimSet: the sysop's configuration utility, full screen on the terminal, in the current
// directory. Takes no arguments beyond --help and --version.
#include "cfgutil/brimset_program.h"
#include "common/common_unit.h"
#include "common/program_units.h"
#include "platform/command_line.h"
#include "platform/program_run.h"

int main(int argc, char** argv) {
  InitCommonUnit();  // the identity, for --help and --version before the PC is made
  plat::CommandLine line;
  if (std::optional<int> answered =
          plat::AnswerCommandLine(argc, argv, BrimSetCommandLine(), &line)) {
    return *answered;
  }
  plat::RealPlatformOptions options;
  options.fullScreen = true;
  options.program = "brimset";
  return plat::RunOnRealPc(options, [] {
    StartUnits();
    RunBrimSet();
  });
}
