/*
 * Holds the one global record and wrappers for five of its hooks. Each wrapper tests its pointer
 * first, so a hook set to null is allowed: a key then passes unfiltered, and a lost carrier still
 * ends the program through LostCarrierExit.
 */
#include "driver/driver_state.h"

#include "driver/driver_internal.h"
#include "platform/platform.h"

namespace driver {

DriverStateRecord DriverState;

char KeyUnchanged(char key) { return key; }
std::string TextUnchanged(const std::string& text) { return text; }
void NothingToDo() {}

std::string PrintableAscii() {
  std::string s;
  // Both ends count, which gives 0x7E - 0x20 + 1 = 95 characters.
  for (int c = 0x20; c <= 0x7E; ++c) s += static_cast<char>(c);
  return s;
}

namespace driver_internal {

plat::Screen& Console() { return plat::Pc().screen(); }

char FilterLocalKey(char key) {
  return DriverState.LocalKeyFilter ? DriverState.LocalKeyFilter(key) : key;
}

char FilterRemoteKey(char key) {
  return DriverState.RemoteKeyFilter ? DriverState.RemoteKeyFilter(key) : key;
}

void CarrierLost() {
  if (DriverState.OnCarrierLost) DriverState.OnCarrierLost();
  else LostCarrierExit();
}

void CallShutdownHook() {
  if (DriverState.OnShutdown) DriverState.OnShutdown();
}

void LinkOpening() {
  if (DriverState.OnLinkOpen) DriverState.OnLinkOpen();
}

}  // namespace driver_internal

}  // namespace driver
