#include "door/caller_keys.h"

#include <algorithm>
#include <tuple>

#include "common/serial_port.h"
#include "common/styled_writer.h"
#include "door/call_lines.h"
#include "door/carrier_check.h"
#include "door/check_minute.h"
#include "door/door_state.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace door {

using driver::DriverState;
using driver::GetKey;
using driver::InactivityBells;
using driver::InactivityExit;
using driver::KeySequence;
using driver::KeyUnchanged;

using common::PortCarrier;
using common::PutLine;
using common::SetColour;

namespace {

constexpr int64_t kWarnBeforeMs = 60 * 1000;  // the bells come at the start of the last minute

struct Waits {
  int64_t lastKeyMs = 0;     // when the door last took a key itself
  int64_t warnedForMs = -1;  // the idle stretch (its last key) the bells were given for
  std::string sequence;
  bool scanCodeDue = false;  // the local keyboard gave the 0 of an extended key
  bool givesNul = false;     // the key GetKey gives stands for a 0 of the door's waits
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
  if (idle >= limitMs) {
    CallEnding("inactivity limit");
    InactivityExit();
  }
  if (idle >= limitMs - kWarnBeforeMs && waits.warnedForMs != last) {
    waits.warnedForMs = last;
    InactivityBells();
  }
  pc.WakeBy(waits.warnedForMs != last ? last + limitMs - kWarnBeforeMs : last + limitMs);
}

// The hooks a wait puts on the driver's GetKey, and the ones before them back when it ends, also
// when the program ends inside the wait.
class WaitHooks {
 public:
  WaitHooks(void (*onKeyWait)(), char (*localFilter)(char), char (*remoteFilter)(char))
      : saved_(DriverState.OnKeyWait, DriverState.OnCarrierLost, DriverState.LocalKeyFilter,
               DriverState.RemoteKeyFilter) {
    DriverState.OnKeyWait = onKeyWait;
    DriverState.OnCarrierLost = CarrierLostAbort;
    DriverState.LocalKeyFilter = localFilter;
    DriverState.RemoteKeyFilter = remoteFilter;
  }
  ~WaitHooks() {
    std::tie(DriverState.OnKeyWait, DriverState.OnCarrierLost, DriverState.LocalKeyFilter,
             DriverState.RemoteKeyFilter) = saved_;
  }
  WaitHooks(const WaitHooks&) = delete;
  WaitHooks& operator=(const WaitHooks&) = delete;

 private:
  std::tuple<void (*)(), void (*)(), char (*)(char), char (*)(char)> saved_;
};

// The editor's own carrier test, for a line that dropped just after the door's own test.
void EditorCarrierTest() {
  if (DoorState.PortNumber != 0 && !PortCarrier(DoorState.PortNumber)) {
    CallEnding("carrier lost");
    SetColour(14);
    PutLine("CARRIER LOST!");
    throw plat::ProgramExit{5};
  }
}

// The door's tests before its first look at the keys. At a prompt: the carrier and the minutes.
// In the editor: the carrier, then the editor's own test of it (the minutes are counted on idle
// passes only).
void TestsBeforeLook(KeyWait wait) {
  CheckCarrier();
  if (wait == KeyWait::kPrompt) CheckMinute();
  else EditorCarrierTest();
}

// The door's pass (the OnKeyWait hook) on each pass of GetKey that found no key, just before it
// waits. GetKey has tested the carrier in that pass, ending the call through CarrierLostAbort as
// CheckCarrier would; the pass goes on with the tests that follow the door's carrier test in a
// wait of its kind, then the inactivity limit and the moments to wake at.
void PromptPass() {
  CheckMinute();
  NothingYet();
}

void EditorPass() {
  EditorCarrierTest();
  CheckMinuteInField();
  NothingYet();
}

// The door's waits give 0 for a local extended key, taken whole (0 and its scan code: the scan
// codes of PgDn, Ins and others are letters' codes), and a prompt gives 0 for a caller's NUL,
// which no choice is. GetKey does not end its wait on a NUL, so the filters hand it the scan code
// or the NUL's place as a key and mark it, and the wait gives 0 for the marked key.
char ExtendedKeyWhole(char key) {
  if (waits.scanCodeDue) {
    waits.scanCodeDue = false;
    waits.givesNul = true;
    return key == 0 ? 1 : key;
  }
  waits.scanCodeDue = key == 0;
  return key;
}

char NulAsKey(char key) {
  if (key != 0) return key;
  waits.givesNul = true;
  return 1;
}

char Took(char key, const std::string& sequence) {
  waits.lastKeyMs = NowMs();
  waits.sequence = key == 27 ? sequence : std::string();
  return key;
}

}  // namespace

void StartCallerWaits() { waits = Waits{}; waits.lastKeyMs = NowMs(); }

char WaitForCallerKey(KeyWait wait) {
  waits.scanCodeDue = waits.givesNul = false;
  TestsBeforeLook(wait);
  const bool prompt = wait == KeyWait::kPrompt;
  // The editor takes a caller's NUL as GetKey does: it does not end the wait.
  WaitHooks hooks(prompt ? PromptPass : EditorPass, ExtendedKeyWhole,
                  prompt ? NulAsKey : KeyUnchanged);
  const char key = GetKey();
  if (waits.givesNul) return Took(0, {});
  return Took(key, KeySequence());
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

}  // namespace door
