/*
 * Maps a drop-file port number to a FOSSIL port and passes single operations to it, making a
 * FossilPort afresh for the call. Port 0 is settled before a FossilPort is made: sends and DTR
 * changes do nothing, and queries give fixed answers. PortReadChar and HangUpModem are built on
 * the smaller routines and keep to the same rule.
 */
#include "common/serial_port.h"

#include "driver/fossil_port.h"
#include "platform/link/link.h"
#include "platform/platform.h"

namespace common {

using driver::FossilPort;

namespace {

// FOSSIL port n is the drop file's port n + 1; port 0 has no modem at all.
bool HasModem(int port) { return port > 0; }

}  // namespace

bool PortCharReady(int port) { return HasModem(port) && FossilPort(port).DataReady(); }

bool PortCarrier(int port) { return !HasModem(port) || FossilPort(port).Carrier(); }

void PortPurgeOutput(int port) {
  if (HasModem(port)) FossilPort(port).PurgeOutput();
}

void PortSendChar(int port, char ch) {
  if (HasModem(port)) FossilPort(port).Transmit(static_cast<uint8_t>(ch));
}

void PortSendString(int port, const std::string& text) {
  if (HasModem(port)) FossilPort(port).Transmit(text);
}

void PortSendLine(int port, const std::string& text) { PortSendString(port, text + "\r\n"); }

char PortReadChar(int port) {
  plat::Keyboard& keyboard = plat::Pc().keyboard();
  while (true) {
    if (keyboard.KeyPressed()) return static_cast<char>(keyboard.TakeKey());
    if (PortCharReady(port)) return static_cast<char>(FossilPort(port).Receive());
    // Carrier is tested after received data, so characters that came in before the line dropped
    // are still returned.
    if (!PortCarrier(port)) return 0;
    plat::Pc().Idle();
  }
}

void PortSetDtr(int port, bool raised) {
  if (HasModem(port)) FossilPort(port).SetDtr(raised);
}

bool HangUpModem(int port) {
  if (!HasModem(port)) return true;
  PortSetDtr(port, false);
  plat::Pc().Delay(600);
  PortSetDtr(port, true);
  // The test before each attempt spares a modem that obeyed DTR the commands; one that keeps its
  // carrier costs 600 + 3 * 6000 = 18600 ms.
  for (int attempt = 0; attempt < 3 && PortCarrier(port); ++attempt) {
    PortSendString(port, "+++");
    plat::Pc().Delay(3000);
    PortSendLine(port, "ATH0");
    plat::Pc().Delay(3000);
  }
  return !PortCarrier(port);
}

}  // namespace common
