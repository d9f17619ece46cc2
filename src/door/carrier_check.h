#pragma once

namespace door {

// The door's own test for a lost carrier.

// Returns when the caller is local or the carrier is there; otherwise tells the sysop
// "Carrier LOST! Program Aborted!", waits a second, clears the local screen and ends the
// program through the driver's DoorExit.
void CheckCarrier();
// The end CheckCarrier makes when the carrier is gone; also the driver's OnCarrierLost hook
// while the door waits for a key, so that a hang-up found there ends the call the same way.
[[noreturn]] void CarrierLostAbort();

}  // namespace door
