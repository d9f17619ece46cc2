// BrimConv: turns the version 0.50 Brimlet.Cfg of the current directory into the version 0.60
// one. Takes no arguments beyond --help and --version, and talks to the local screen only.
#include "common/common_unit.h"
#include "common/program_units.h"
#include "convert/converter.h"
#include "platform/command_line.h"
#include "platform/program_run.h"

using common::InitCommonUnit;
using common::StartUnits;

using brimconv::ConverterCommandLine;
using brimconv::RunConverter;

int main(int argc, char** argv) {
  InitCommonUnit();  // the identity, for --help and --version before the PC is made
  plat::CommandLine line;
  if (std::optional<int> answered =
          plat::AnswerCommandLine(argc, argv, ConverterCommandLine(), &line)) {
    return *answered;
  }
  plat::RealPlatformOptions options;
  options.program = "brimconv";
  return plat::RunOnRealPc(options, [] {
    StartUnits();
    RunConverter();
  });
}
