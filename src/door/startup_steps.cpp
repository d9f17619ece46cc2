#include "door/startup_steps.h"

#include "door/check_steps.h"
#include "door/door_steps.h"

namespace door {

const std::vector<StartupStep>& StartupSteps() {
  static const std::vector<StartupStep> steps = {
      {"Banner", DoorBanner, nullptr},
      {"Home directory", DoorHome, CheckHome},
      {"Brimlet.Cfg", DoorConfig, CheckConfig},
      {"Drop file", DoorDropFile, CheckDropFile},
      {"Caller", DoorCaller, CheckCaller},
      // The link is attached as soon as the drop file has told who the caller is, and takes
      // the caller's character set with it.
      {"Link", DoorLink, CheckLink},
      {"Character set", nullptr, CheckCharset},
      {"BBS alias", DoorBbsAlias, CheckBbsAlias},
      {"alias.Cfg", DoorAliasList, CheckAliasList},
      {"NoNote.Cfg", DoorLockedUsers, CheckLockedUsers},
      {"Log", DoorLog, CheckLog},
      {"ANSI", DoorAnsi, CheckAnsi},
      {"Unfinished save", DoorUnfinishedSave, CheckUnfinishedSave},
      {"Note database", DoorDatabase, CheckDatabase},
      {"Open link", DoorOpenLink, nullptr},
      // Once the link is open the caller's character set is settled: the call's first line.
      {"System log", DoorSystemLog, CheckSystemLog},
      {"Sysop's watch", DoorSysopWatch, CheckSysopWatch},
      {"System", DoorSystem, nullptr},
      {"Title screen", DoorTitle, nullptr},
      // Met only when a note is saved.
      {"Censor.Cfg", nullptr, CheckCensorList},
      {"Bulletins", nullptr, CheckBulletins},
  };
  return steps;
}

}  // namespace door
