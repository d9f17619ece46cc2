#pragma once
// The door program: its units' start-up in order, then the door's own start-up and the menu.
// It ends only by throwing plat::ProgramExit or plat::RunError, which main() turns into the
// exit code.
#include <string>
#include <vector>

#include "door/door_startup.h"
#include "platform/command_line.h"

// args: the command-line parameters after the program name (the door's own options, such as
// --link, already taken out).
[[noreturn]] void RunDoor(const std::vector<std::string>& args, const CallerKnownHook& callerKnown);

// The door's command line: /D:dir or -D:dir, --link=SPEC, --charset=SET, --help, --version. The
// program identity (InitCommonUnit) is set before.
plat::CommandLineSpec DoorCommandLine();
