#pragma once
// The door's start-up: from the program's start until the caller has acknowledged the title
// screen. Fills DoorState, reads the configuration, the drop files and the sysop's lists,
// starts the log, refuses what it must (each refusal ends the program with exit code 0 after
// its message on the local screen), opens the link and shows the title screen.
#include <functional>
#include <string>
#include <vector>

// Called once the drop file has told whether the caller sits at the local keyboard
// (remote false) or on a link (remote true), before anything is sent to the caller.
using CallerKnownHook = std::function<void(bool remote)>;

void DoorStartup(const std::vector<std::string>& args, const CallerKnownHook& callerKnown);
