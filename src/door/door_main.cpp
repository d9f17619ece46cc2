#include "door/door_main.h"

#include "common/common_unit.h"
#include "door/door_state.h"
#include "door/main_menu.h"
#include "driver/driver.h"

void RunDoor(const std::vector<std::string>& args, const CallerKnownHook& callerKnown) {
  ResetDoorState();
  DriverStartup();
  InitCommonUnit();
  DoorStartup(args, callerKnown);
  RunMainMenu();
}
