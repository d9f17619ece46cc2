#pragma once
// The door's start-up as one table of steps, in the order the door takes them. The door
// (DoorStartup) and brimlet --check (RunSetupCheck) walk the same table: each row says what the
// door does at that step and what the check reports of it, and both sides reach the files
// through the same routines, so that the check cannot drift from the door. A side a step does not
// have stays empty (the title screen is the door's alone; the bulletins are written only when a
// note is saved, but the check says where they would go). A new step is one row.
#include <optional>
#include <utility>
#include <vector>

#include "door/door_startup.h"
#include "door/drop_choice.h"

namespace door {

class CheckReport;

// What the steps hand on to the later ones.
struct StartupRun {
  StartupRun(const DoorOptions& given, CallerKnownHook hook)
      : options(given), callerKnown(std::move(hook)) {}

  const DoorOptions& options;
  CallerKnownHook callerKnown;  // the door's: told once the caller's link is known
  bool haveConfig = false;      // Brimlet.Cfg has been read into Config
  bool unfinishedSave = false;  // a save's journal is there, to be mended before the database
  // The drop file and the caller, once read and fit to serve.
  std::optional<CallerChoice> caller;
};

struct StartupStep {
  // What the step is about, as --check labels its line ("Brimlet.Cfg", "Drop file").
  const char* what;
  // What the door does: takes what the step reads into DoorState, or refuses (its message on
  // the local screen, then the end of the program).
  void (*door)(StartupRun& run);
  // What --check says: one line or more, and whether the door would stop here. A run-time
  // error the step meets is reported by the walker as this step's reason.
  void (*check)(StartupRun& run, CheckReport& report);
};

// Every step, in the door's order.
const std::vector<StartupStep>& StartupSteps();

}  // namespace door
