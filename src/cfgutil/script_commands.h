#pragma once
// BrimSet's commands for scripts, run without a terminal on the home of setup_home.h. Each
// answers on the standard output and refuses with one line on the standard error: exit code 2
// for a setting or note number it cannot take, 1 for a file it cannot work on (none there, of
// another version, a note database whose size is not a whole number of notes), through
// plat::ProgramExit; a file-system failure is the run-time error, as in the full-screen program.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/config_record.h"

namespace brimset {

// The refusal of a command: "brimset: " and why on the standard error, then the end.
[[noreturn]] void RefuseCommand(int code, const std::string& why);
// The home's configuration; refused (exit code 1) when the home or the file is not there or the
// file is of another version.
formats::ConfigRecord CommandConfig();

// --show: every setting of Brimlet.Cfg as a "Name=Value" line (config_text.h).
void ShowConfigCommand();
// --set: applies the settings in order, then writes Brimlet.Cfg whole, as a save does; a home
// without one gets a new one (the defaults, RemoteAccess's names) with the settings in it. One
// setting refused and nothing is written.
void SetConfigCommand(const std::vector<std::string>& settings);

}  // namespace brimset
