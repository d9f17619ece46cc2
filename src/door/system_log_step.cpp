// The start-up's step of the system log: the call's first line (call_lines.h), and what
// --check says of where the call's lines go.
#include "door/call_lines.h"
#include "door/check_report.h"
#include "door/check_steps.h"
#include "door/door_link.h"
#include "door/door_steps.h"
#include "door/startup_steps.h"
#include "driver/driver.h"
#include "platform/platform.h"

namespace door {

using driver::CallerCharsetText;

void DoorSystemLog(StartupRun& run) {
  WriteCallStartLine(LinkName(run.caller->link), CallerCharsetText());
}

void CheckSystemLog(StartupRun& run, CheckReport& report) {
  report.Say(
      "two lines a call (who called, how the call ended) go to syslog as brimlet, facility " +
      plat::SyslogFacilityName(run.options.syslogFacility) + ", through " +
      plat::Pc().SystemLogPlace());
}

}  // namespace door
