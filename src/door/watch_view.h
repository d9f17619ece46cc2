#pragma once
// brimlet --watch: the sysop's side of the live view. Without a node it lists the doors running
// from this home directory; with one it attaches to that door's call and shows its local
// screen, as the caller sees it, with the driver's status line on the last row. The sysop's
// keys go to the door as keys typed at its keyboard; the F-keys are the sysop's commands:
//   F1 help, F2 status line on or off, F5 five minutes more, F6 five minutes less,
//   F8 lock the caller out (twice), F9 hang the caller up (twice), F10 detach.
#include <optional>
#include <string>

namespace door {

// The doors running from the home directory (--home, else QUVEL, else the current one), one
// line each, on the local screen's line stream.
void RunWatchList(const std::optional<std::string>& home);

// Watches the door of that node until the sysop detaches or the call ends. A node that is no
// number, or no door of this home, ends the program with exit code 1 and a line saying so.
void RunWatchView(const std::optional<std::string>& home, const std::string& node);

// The help line of the sysop's keys, as the view shows it.
extern const char* const kWatchKeysHelp;

}  // namespace door
