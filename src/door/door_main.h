#pragma once
// The door program: its units' start-up in order, then the door's own start-up and the menu.
// It ends only by throwing plat::ProgramExit or plat::RunError, which main() turns into the
// exit code.
#include <string>
#include <vector>

#include "door/door_startup.h"
#include "platform/command_line.h"

namespace door {

[[noreturn]] void RunDoor(const DoorOptions& options, const CallerKnownHook& callerKnown);

// The door's command line: /D:dir or -D:dir, --link=SPEC, --charset=SET, --help, --version. The
// program identity (InitCommonUnit) is set before.
plat::ProgramOptions DoorCommandLine();

}  // namespace door
