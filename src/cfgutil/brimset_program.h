#pragma once
#include "platform/command_line.h"

// BrimSet, the sysop's configuration utility: opens or creates Brimlet.Cfg in the current
// directory, draws the title screen and runs the menu bar with its six pull-downs until the
// sysop leaves through "Save & Exit" or "Exit Without Save". Ends by throwing plat::ProgramExit
// (always code 0) or plat::RunError. DriverStartup and InitCommonUnit have run before.
void RunBrimSet();

// BrimSet's command line: --help and --version only. The program identity is set before.
plat::ProgramOptions BrimSetCommandLine();
