#pragma once
// What brimlet --check reports at each step of the start-up (the check's side of
// startup_steps.h). Each reads what the door reads at that step, through the door's own looks
// (door_steps.h), and says what it found and what the door would do with it.
#include "door/check_report.h"
#include "door/startup_steps.h"

namespace door {

void CheckHome(StartupRun& run, CheckReport& report);
void CheckConfig(StartupRun& run, CheckReport& report);
void CheckDropFile(StartupRun& run, CheckReport& report);
void CheckCaller(StartupRun& run, CheckReport& report);
void CheckLink(StartupRun& run, CheckReport& report);
void CheckCharset(StartupRun& run, CheckReport& report);
void CheckBbsAlias(StartupRun& run, CheckReport& report);
void CheckAliasList(StartupRun& run, CheckReport& report);
void CheckLockedUsers(StartupRun& run, CheckReport& report);
void CheckSystemLog(StartupRun& run, CheckReport& report);
void CheckLog(StartupRun& run, CheckReport& report);
void CheckAnsi(StartupRun& run, CheckReport& report);
void CheckUnfinishedSave(StartupRun& run, CheckReport& report);
void CheckDatabase(StartupRun& run, CheckReport& report);
void CheckSysopWatch(StartupRun& run, CheckReport& report);
void CheckCensorList(StartupRun& run, CheckReport& report);
void CheckBulletins(StartupRun& run, CheckReport& report);

}  // namespace door
