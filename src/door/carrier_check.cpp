/*
 * Ends the program when the caller's line has dropped. CheckCarrier returns while the call may go
 * on and otherwise hands over to CarrierLostAbort, which does not come back.
 */
#include "door/carrier_check.h"

#include "common/common_unit.h"
#include "common/serial_port.h"
#include "common/styled_writer.h"
#include "door/call_lines.h"
#include "door/door_state.h"
#include "driver/driver.h"
#include "platform/platform.h"

namespace door {

using driver::ModemPause;

using common::PortCarrier;
using common::PutLine;
using common::ShutDown;
using common::WriteStyledLocal;

void CheckCarrier() {
  if (DoorState.PortNumber == 0) return;
  if (PortCarrier(DoorState.PortNumber)) return;
  CarrierLostAbort();
}

void CarrierLostAbort() {
  CallEnding("carrier lost");
  PutLine("");
  WriteStyledLocal("Carrier LOST! Program Aborted!");
  // Pausing before the clear gives the sysop time to read the message.
  ModemPause(1000);
  plat::Screen& s = plat::Pc().screen();
  s.SetTextAttr(7);
  s.ClrScr();
  ShutDown();
}

}  // namespace door
