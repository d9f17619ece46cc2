#pragma once
#include <optional>
#include <string>

namespace brimset {

// BrimSet, the sysop's configuration utility: opens or creates Brimlet.Cfg in its home
// (setup_home.h: --home, QUVEL or the current directory), draws the title screen and runs the
// menu bar with its six pull-downs until the sysop leaves through "Save & Exit" or "Exit Without
// Save". Ends by throwing plat::ProgramExit (code 0; 1 when there is no terminal to run on or
// the home does not exist) or plat::RunError. DriverStartup and InitCommonUnit have run before.
void RunBrimSet(const std::optional<std::string>& homeOption = std::nullopt);

}  // namespace brimset
