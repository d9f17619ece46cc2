#include "driver/fossil_link.h"

#include "driver/driver_internal.h"
#include "driver/driver_startup.h"
#include "driver/driver_state.h"
#include "driver/fossil_port.h"
#include "driver/output_path.h"
#include "driver/remote_keys.h"
#include "driver/status_line.h"
#include "driver/text_routines.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace driver {

void OpenLink(int32_t port, int32_t rate, int32_t spareRate, const std::string& name1,
              const std::string& name2, int32_t timeLeft, uint8_t emulation, uint8_t statusRow) {
  DriverStateRecord& d = DriverState;
  driver_internal::LinkOpening();
  d.StatusRow = statusRow;
  d.ComPort = port <= 0 ? 1 : port;
  d.BaudRate = rate;
  d.SpareRate = spareRate;
  d.Online = true;
  d.DriverOpen = true;
  // A link opened afresh holds no half-received key of an earlier one.
  ResetRemoteKeys();

  if (d.BaudRate != 0) {
    DrawStatusLine();
    if (d.StatusRow > 0)
      DirectWrite(1, d.StatusRow, PadRight(" Initializing Fossil Communications Driver... ", 80),
                  d.StatusColor);
    d.LocalBell = false;  // from now on bells sound only at the caller's end
    plat::Link& link = FossilPort(DriverState.ComPort);
    if (link.Init()) {
      plat::FossilInfo info = link.Info();
      std::string ident = info.ident.substr(0, info.ident.find('\0'));
      SetText(d.FossilIdent, ident, kFossilIdentLen);
      d.FossilSpecVersion = info.specLevel;
      d.FossilRevision = info.revision;
      if (d.StatusRow > 0)
        DirectWrite(1, d.StatusRow, PadRight(" Driver: " + d.FossilIdent, 80), d.StatusColor);
    } else {
      d.DriverError = ErrNoFossil;
    }
    ModemPause(1000);
  }

  SetText(d.CallerName, name1, kCallerNameLen);
  SetText(d.CallerAlias, name2, kCallerNameLen);
  d.Emulation = emulation;
  d.TimeLeft = timeLeft > 60000 ? 59999 : timeLeft;
  d.ClockLast = ClockSeconds();
  d.IdleSeconds = 0;
  DrawStatusLine();
}

bool RemoteCharReady() {
  DriverReady();
  if (DriverState.DriverError != ErrNone || DriverState.BaudRate == 0) return false;
  return FossilPort(DriverState.ComPort).DataReady();
}

void ModemPause(int ms) {
  if (DriverState.NoPauses) plat::Pc().Flush();
  else plat::Pc().Delay(ms);
}

std::string CallerCharsetText() {
  DriverReady();
  if (DriverState.DriverError != ErrNone || DriverState.BaudRate == 0) return "CP437";
  return FossilPort(DriverState.ComPort).CharsetName();
}

void RefuseKey() {
  DriverReady();
  if (DriverState.DriverError != ErrNone || DriverState.BaudRate == 0) return;
  if (FossilPort(DriverState.ComPort).TypingFromUtf8()) SendRaw("\a");
}

void PurgeInput() {
  DriverReady();
  if (DriverState.DriverError != ErrNone) return;
  plat::Keyboard& keyboard = plat::Pc().keyboard();
  while (keyboard.KeyPressed()) keyboard.TakeKey();
  if (DriverState.BaudRate != 0) FossilPort(DriverState.ComPort).PurgeInput();
  ResetRemoteKeys();  // a key or an Esc already taken off the port is pending input too
}

void DrainOutput() {
  DriverReady();
  if (DriverState.DriverError != ErrNone) return;
  if (DriverState.BaudRate != 0) FossilPort(DriverState.ComPort).Drain();
}

void DoorExit() {
  DriverStateRecord& d = DriverState;
  // After a lost carrier there is nobody left to wait for, also when the program found the line
  // gone by its own test and the driver still counts the caller on line.
  if (d.BaudRate != 0 && d.Online && FossilPort(DriverState.ComPort).Carrier()) {
    FossilPort(DriverState.ComPort).Drain();
    plat::Pc().Delay(500);
    FossilPort(DriverState.ComPort).Deinit();
  }
  if (d.StatusRow > 0) DirectWrite(1, d.StatusRow, std::string(80, ' '), 7);
  if (d.ShowIdentLine && d.StatusRow == 25) DirectWrite(1, 24, std::string(80, ' '), 7);
  driver_internal::Console().TextColor(7);
  driver_internal::CallShutdownHook();
  throw plat::ProgramExit{d.ExitCode};
}

void LostCarrierExit() {
  DriverState.Online = false;
  plat::Screen& con = driver_internal::Console();
  con.TextColor(12);
  // The caller is gone: the message is for the sysop only.
  con.WriteLn();
  con.Write("* Lost Carrier!");
  con.WriteLn();
  DoorExit();
}

}  // namespace driver
