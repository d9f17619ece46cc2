#include "door/caller_keys.h"

#include <algorithm>

#include "common/serial_port.h"
#include "common/styled_writer.h"
#include "door/carrier_check.h"
#include "door/check_minute.h"
#include "door/door_state.h"
#include "driver/driver.h"
#include "driver/remote_keys.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace {

constexpr int64_t kWarnBeforeMs = 60 * 1000;  // the bells come at the start of the last minute

struct Waits {
  int64_t lastKeyMs = 0;     // when the door last took a key itself
  int64_t warnedForMs = -1;  // the idle stretch (its last key) the bells were given for
  std::string sequence;
} waits;

int64_t NowMs() { return plat::Pc().clock().MonotonicMs(); }

// The last key from either side, through the door's own waits or the driver's.
int64_t LastKeyMs() {
  // A clock behind the last key is a machine started afresh: the count starts again.
  if (waits.lastKeyMs > NowMs()) waits.lastKeyMs = NowMs();
  return std::max(waits.lastKeyMs, DriverState.KeyTakenMs);
}

// The moment of the clock's next minute, when the count-down has something to count.
int64_t NextMinuteMs() {
  const plat::DosDateTime t = plat::Pc().clock().Now();
  return NowMs() + (60 - t.second) * 1000 - t.hundredths * 10;
}

// A pass that found no key: the inactivity limit, then the moments to wake at.
void NothingYet() {
  plat::Platform& pc = plat::Pc();
  pc.WakeBy(NextMinuteMs());
  constexpr int64_t limitMs = int64_t{kDoorInactivitySeconds} * 1000;
  const int64_t last = LastKeyMs();
  const int64_t idle = NowMs() - last;
  if (idle >= limitMs) InactivityExit();
  if (idle >= limitMs - kWarnBeforeMs && waits.warnedForMs != last) {
    waits.warnedForMs = last;
    InactivityBells();
  }
  pc.WakeBy(waits.warnedForMs != last ? last + limitMs - kWarnBeforeMs : last + limitMs);
}

char Took(char key, const std::string& sequence = {}) {
  waits.lastKeyMs = NowMs();
  waits.sequence = key == 27 ? sequence : std::string();
  return key;
}

}  // namespace

void StartCallerWaits() { waits = Waits{NowMs(), -1, {}}; }

char WaitForCallerKey(KeyWait wait) {
  plat::Platform& pc = plat::Pc();
  plat::Keyboard& keyboard = pc.keyboard();
  const int port = DoorState.PortNumber;
  for (;;) {
    CheckCarrier();
    if (wait == KeyWait::kPrompt) {
      CheckMinute();
    } else if (port != 0 && !PortCarrier(port)) {
      // The line dropped between the door's carrier test and the editor's own.
      SetColour(14);
      PutLine("CARRIER LOST!");
      throw plat::ProgramExit{5};
    }
    const bool remote = RemoteKeyWaiting();
    if (remote && wait == KeyWait::kEditorLine) CheckCarrier();
    // The local keyboard wins over the caller.
    if (keyboard.KeyPressed()) {
      const char key = static_cast<char>(keyboard.TakeKey());
      if (key == 0 && keyboard.KeyPressed()) keyboard.TakeKey();
      return Took(key);
    }
    if (remote) {
      // The editor takes the caller's keys through the driver, which also watches the time.
      const char key = wait == KeyWait::kEditorLine ? GetKey() : TakeRemoteKey();
      return Took(key, RemoteKeySequence());
    }
    if (wait == KeyWait::kEditorLine) CheckMinuteInField();
    NothingYet();
    pc.Idle();
  }
}

const std::string& TakenSequence() { return waits.sequence; }

char AwaitKey() { return WaitForCallerKey(KeyWait::kPrompt); }

void WaitForEnter() {
  while (AwaitKey() != '\r') {
  }
}

void FieldKeyWait() {
  CheckMinuteInField();
  NothingYet();
}
