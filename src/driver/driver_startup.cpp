#include "driver/driver_startup.h"

#include "driver/driver_internal.h"
#include "driver/driver_state.h"
#include "driver/status_line.h"
#include "driver/system_detect.h"
#include "platform/platform.h"

namespace driver {

namespace {

// A monochrome adapter shows every status colour as black on light grey; a colour adapter keeps
// the record's defaults.
void SetMonochromeStatusColours() {
  DriverStateRecord& d = DriverState;
  d.StatusColor = d.StatusLabelColor = d.StatusTimeColor = d.StatusTimeOutColor =
      d.StatusIdleColor = d.StatusIdleWarnColor = d.StatusNodeColor = d.StatusNameColor =
          d.StatusAliasColor = d.StatusRateColor = d.StatusSystemColor = d.StatusEmulationColor =
              d.StatusIdentColor = 112;
}

// The credit banner goes to the local screen only: no link is open yet.
void ShowCreditBanner() {
  plat::Screen& con = driver_internal::Console();
  con.WriteLn();
  con.Write("This program uses software from Moorvale Systems...");
  con.WriteLn();
  con.WriteLn();
  con.Write("Driver: Moorvale Fossil/Door Driver Unit v1.01");
  con.WriteLn();
  con.Write("Author: Orvel Quint");
  con.WriteLn();
  plat::Pc().Delay(2500);
  con.WriteLn();
}

}  // namespace

void DriverStartup() {
  // Every default is the record's own initial value, so a program started afresh in the same
  // process finds no trace of the previous run.
  DriverState = DriverStateRecord{};
  DriverStateRecord& d = DriverState;
  driver_internal::Console().SetTextAttr(7);
  DetectSystem(MachineAnswers());
  if (plat::Pc().keyboard().ShiftState() & plat::kRightShift) ShowCreditBanner();
  d.MonoDisplay = plat::Pc().screen().VideoMode() == 7;
  if (d.MonoDisplay) SetMonochromeStatusColours();
}

void DriverReady() {
  if (!DriverState.DriverOpen) {
    DriverState.DriverError = ErrNotOpen;
    return;
  }
  if (DriverState.StatusRow != DriverState.DrawnStatusRow) DrawStatusLine();
  DriverState.DriverError = ErrNone;
}

// A count that never falls back: the calendar formula of the DOS days jumps back a day at the
// leap-day midnight and whenever the clock is set, which would hand the caller free time.
int32_t ClockSeconds() { return static_cast<int32_t>(plat::Pc().clock().MonotonicMs() / 1000); }

}  // namespace driver
