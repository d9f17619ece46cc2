/*
 * Defines the door's one shared state record and its reset.
 */
#include "door/door_state.h"

namespace door {

DoorStateRecord DoorState;

void ResetDoorState() { DoorState = DoorStateRecord{}; }

}  // namespace door
