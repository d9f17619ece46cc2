#pragma once
// The door's state as start-up leaves it for a remote ANSI caller on COM1, on top of a fresh
// driver session, with the default configuration. Each fuzz input gets its own.
#include "driver_session.h"
#include "support/door_test_util.h"

struct DoorSession : DriverSession {
  DoorSession() {
    door_test::StartRemoteCaller();
    door_test::HoldCallerTime();
  }
};
