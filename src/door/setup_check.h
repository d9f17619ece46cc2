#pragma once
// brimlet --check: what the door would find at start-up, one line each, and whether it would
// serve the caller. It reads what the start-up reads, in the same order, with the same
// routines, and tells what the start-up would do with it; it opens no link, writes no file
// (the log included), and leaves every file's times as they were.
//
// It ends the program with exit code 0 when the door would serve the caller, and 1 otherwise,
// its last line giving the first reason in the order the door would meet them.
#include "door/door_startup.h"

namespace door {

[[noreturn]] void RunSetupCheck(const DoorOptions& options);

}  // namespace door
