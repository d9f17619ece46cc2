#include "door/sysop_watch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "common/locked_users_file.h"
#include "door/check_report.h"
#include "door/door_state.h"
#include "door/door_text.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace door {

using driver::DriverState;

using common::LockOutCaller;

namespace {

struct Watch {
  bool offered = false;
  plat::WatchStatus status;
} watch;

void Publish() {
  if (!watch.offered) return;
  watch.status.minutesLeft = DoorState.MinutesLeft;
  plat::Pc().SetWatchStatus(watch.status);
}

}  // namespace

void OfferSysopWatch(const CallerLink& link, std::optional<int> node) {
  watch = Watch{};
  const DoorStateRecord& d = DoorState;
  std::string why;
  if (plat::Pc().OfferWatch(d.HomeDir, node.value_or(0) > 0 ? *node : 0, &why).empty()) {
    // The call goes on without it; the sysop learns why brimlet --watch will not find it.
    if (!why.empty()) SayLocal("\xFA No sysop's watch for this call: " + ShownText(why) + " \xFA");
    return;
  }
  watch.offered = true;
  plat::WatchStatus& s = watch.status;
  s.caller = d.FullName;
  s.alias = d.HaveExitInfo && !d.BbsAlias.empty() ? d.BbsAlias : d.FullName;
  s.link = LinkName(link);
  s.rate = static_cast<uint32_t>(DriverState.BaudRate);
  s.emulation = DriverState.Emulation;
  s.doing = "title";
  Publish();
}

void SayDoorDoing(const char* doing) {
  if (!watch.offered || watch.status.doing == doing) return;
  watch.status.doing = doing;
  Publish();
}

void SayMinutesLeft() {
  if (watch.offered && watch.status.minutesLeft != DoorState.MinutesLeft) Publish();
}

bool TakeSysopAsks() {
  if (!watch.offered) return false;
  plat::Platform& pc = plat::Pc();
  const plat::SysopAsks asks = pc.TakeSysopAsks();
  if (asks.lockOut) {
    // A file the door cannot write is the sysop's to hear of, not a reason to end the call.
    try {
      const int slot = LockOutCaller(DoorState.HomeDir + "NoNote.Cfg", DoorState.FullName);
      pc.TellWatchers(slot == 0 ? "NoNote.Cfg has no free slot: " + DoorState.FullName +
                                      " is not locked out."
                                : DoorState.FullName + " is locked out from the next call (slot " +
                                      std::to_string(slot) + ").");
    } catch (const plat::RunError& e) {
      pc.TellWatchers("Not locked out: " + e.Report());
    }
  }
  if (asks.minutes == 0) return false;
  DoorState.MinutesLeft = static_cast<int16_t>(
      std::clamp<int>(DoorState.MinutesLeft + asks.minutes, INT16_MIN, INT16_MAX));
  pc.TellWatchers(std::string(asks.minutes > 0 ? "Added " : "Took ") +
                  std::to_string(std::abs(asks.minutes)) +
                  " minutes: " + std::to_string(DoorState.MinutesLeft) + " left.");
  Publish();
  return true;
}

}  // namespace door
