#pragma once
// The door's start-up: from the program's start until the caller has acknowledged the title
// screen. Fills DoorState, reads the configuration, the drop files and the sysop's lists,
// starts the log, refuses what it must (each refusal ends the program with exit code 0 after
// its message on the local screen), opens the link and shows the title screen.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "door/door_link.h"
#include "door/drop_files.h"
#include "platform/link/caller_charset.h"
#include "platform/link/link_spec.h"
#include "platform/system_log.h"

namespace door {

// What the command line tells the door.
struct DoorOptions {
  // The parameters after the program name, the door's own options (--link, --home) taken out.
  std::vector<std::string> args;
  std::optional<plat::LinkSpec> link;          // --link: what serves a remote caller
  std::optional<std::string> home;             // --home: the home directory, in place of QUVEL
  bool noPauses = false;                       // --no-pauses: the driver's NoPauses
  std::optional<plat::CallerCharset> charset;  // --charset: the remote caller's character set
  // --syslog-facility: where in the system log the call's lines go (call_lines.h)
  plat::SyslogFacility syslogFacility = plat::SyslogFacility::kUser;
};

// Called once the drop file has told whether the caller sits at the local keyboard and, if not,
// what serves the caller, before anything is sent to the caller.
using CallerKnownHook = std::function<void(const CallerLink& link)>;

// Fills the caller's part of DoorState from a drop file's fields, as the door takes them:
// names and location normalised, port, rate and minutes read from their lines.
void TakeCaller(const DropFields& fields);

void DoorStartup(const DoorOptions& options, const CallerKnownHook& callerKnown);

}  // namespace door
