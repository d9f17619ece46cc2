#pragma once
// What the driver's units share among themselves and programs have no business with.
#include <cstdint>
#include <string>

#include "platform/terminal/screen.h"

namespace driver {

namespace driver_internal {

// The local console.
plat::Screen& Console();

// The hooks, or their defaults when a program has cleared one.
char FilterLocalKey(char key);
char FilterRemoteKey(char key);
void CarrierLost();
void CallShutdownHook();
void LinkOpening();

}  // namespace driver_internal

}  // namespace driver
