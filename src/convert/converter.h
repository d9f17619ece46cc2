#pragma once
#include "platform/command_line.h"

namespace brimconv {

// BrimConv's main procedure: turns the version 0.50 Brimlet.Cfg of the current directory into the
// version 0.60 one, telling the sysop each step on the local screen. It returns on every orderly
// end (converted, nothing to do, refused); a file-system failure throws plat::RunError and
// leaves the old file as it was.
void RunConverter();

// BrimConv's command line: --help and --version only. The program identity is set before.
plat::ProgramOptions ConverterCommandLine();

}  // namespace brimconv
