#pragma once
// The door's state as start-up leaves it for a remote ANSI caller on COM1, on top of a fresh
// driver session, with the default configuration. Each fuzz input gets its own.
#include "common/common_unit.h"
#include "common/config.h"
#include "common/time_texts.h"
#include "door/door_state.h"
#include "driver_session.h"
#include "formats/config_record.h"

struct DoorSession : DriverSession {
  DoorSession() {
    InitCommonUnit();
    Config = DefaultConfigRecord(ProgramName, ProgramVersion, ProgramAuthor);
    ResetDoorState();
    DoorState.FullName = "John Doe";
    DoorState.PortNumber = 1;
    DoorState.ConnectRate = 38400;
    DoorState.GraphicsMode = 1;
    DoorState.SecurityLevel = 100;
    DoorState.MinutesLeft = 60;
    DoorState.LastMinute = TimeString24();
    DriverState.CountTime = false;
    DriverState.IdleWarned = true;
    DriverState.MinuteWarned = true;
  }
};
