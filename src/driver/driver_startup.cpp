#include "driver/driver.h"
#include "driver/driver_internal.h"
#include "driver/system_detect.h"
#include "platform/platform.h"

namespace {

char PassKey(char key) { return key; }
void DoNothing() {}
std::string PassText(const std::string& text) { return text; }

std::string PrintableAscii() {
  std::string s;
  for (int c = 0x20; c <= 0x7E; ++c) s += static_cast<char>(c);
  return s;
}

void SetStatusColours(bool mono) {
  DriverStateRecord& d = DriverState;
  if (mono) {
    d.StatusColor = d.StatusLabelColor = d.StatusTimeColor = d.StatusTimeOutColor =
        d.StatusIdleColor = d.StatusIdleWarnColor = d.StatusNodeColor = d.StatusNameColor =
            d.StatusAliasColor = d.StatusRateColor = d.StatusSystemColor = d.StatusEmulationColor =
                d.StatusIdentColor = 112;
    return;
  }
  d.StatusColor = 27;
  d.StatusLabelColor = 25;
  d.StatusTimeColor = 27;
  d.StatusTimeOutColor = 28;
  d.StatusIdleColor = 27;
  d.StatusIdleWarnColor = 154;
  d.StatusNodeColor = 25;
  d.StatusNameColor = 30;
  d.StatusAliasColor = 31;
  d.StatusRateColor = 25;
  d.StatusSystemColor = 25;
  d.StatusEmulationColor = 25;
  d.StatusIdentColor = 27;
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
  // Everything starts from the record's initial values, so a program started afresh in the
  // same process finds no trace of the previous run.
  DriverState = DriverStateRecord{};
  DriverStateRecord& d = DriverState;
  driver_internal::Console().SetTextAttr(7);
  d.DriverOpen = false;
  d.ComPort = d.BaudRate = d.SpareRate = 0;
  d.Online = false;

  d.CallerName.clear();
  d.CallerAlias.clear();
  d.CallerLocation.clear();
  d.BoardName.clear();
  d.BoardSysop = "SysOp";
  d.Emulation = EmuPlain;
  d.TimeLeft = 0;
  d.CallerSecurity = 0;
  d.SystemVersion.clear();
  d.Multitasker = MtNone;
  d.DesqviewWindow = 0;

  DetectSystem(MachineAnswers());

  d.IdentName = "Ravelin Driver Unit";
  d.IdentVersion = "1.01";
  d.IdentAuthor = "Orvel Quint";
  d.IdentExtra.clear();

  d.SavedCursorX = d.SavedCursorY = 1;
  d.AnsiBlink = d.AnsiBold = false;
  d.CountTime = true;
  d.PreloadText.clear();
  d.DriverError = ErrNone;
  d.ExitCode = 0;
  d.LocalOutputOn = d.RemoteOutputOn = d.LocalKeysOn = d.RemoteKeysOn = true;
  d.InactivitySeconds = 180;
  d.RemoteFg = d.RemoteBg = 0;
  d.ShowNode = false;
  d.NodeNumber = 1;
  d.InputMask = 0;
  d.LocalBell = true;
  d.DrawnStatusRow = 0;
  d.StatusRow = 25;
  d.StatusGap = 1;
  d.PlainLocalMono = true;
  d.GiveUpSlices = true;
  d.ShowIdentLine = false;
  d.AllowedChars = PrintableAscii();
  d.WaitForKey = true;
  d.IdleWarned = d.MinuteWarned = false;

  if (plat::Pc().keyboard().ShiftState() & plat::kRightShift) ShowCreditBanner();

  d.MonoDisplay = plat::Pc().screen().VideoMode() == 7;
  SetStatusColours(d.MonoDisplay);

  d.LocalKeyFilter = PassKey;
  d.RemoteKeyFilter = PassKey;
  d.OnCarrierLost = LostCarrierExit;
  d.OnInactivity = InactivityExit;
  d.OnTimeLimit = TimeLimitExit;
  d.OnShutdown = DoNothing;
  d.OnLinkOpen = DoNothing;
  d.TextFilter = PassText;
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

int32_t DosClockSeconds(const plat::DosDateTime& t) {
  static constexpr uint32_t kMonthStart[12] = {0,   31,  59,  90,  120, 151,
                                               181, 212, 243, 273, 304, 334};
  const int month = t.month >= 1 && t.month <= 12 ? t.month : 1;
  // Unsigned, so that the 32-bit wrap of years far from 1980 is defined.
  uint32_t s = (kMonthStart[month - 1] + static_cast<uint32_t>(t.day)) * 86400u +
               static_cast<uint32_t>(t.year - 1980) * 31536000u +
               static_cast<uint32_t>(t.hour) * 3600u + static_cast<uint32_t>(t.minute) * 60u +
               static_cast<uint32_t>(t.second);
  return static_cast<int32_t>(s);
}
