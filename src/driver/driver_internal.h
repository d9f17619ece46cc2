#pragma once
// What the driver's units share among themselves and programs have no business with.
#include <cstdint>
#include <string>

#include "platform/link/link.h"
#include "platform/terminal/screen.h"

namespace driver_internal {

// The FOSSIL port of ComPort.
plat::Link& Port();
// The local console.
plat::Screen& Console();
// True when the caller is to receive output: remote output on and a link in use.
bool RemoteOn();
// Sends text to the caller only (no DriverReady, no local echo).
void SendToCaller(const std::string& text);

// The hooks, or their defaults when a program has cleared one.
char FilterLocalKey(char key);
char FilterRemoteKey(char key);
void CarrierLost();
void CallShutdownHook();
void LinkOpening();

}  // namespace driver_internal
