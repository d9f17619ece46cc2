/*
 * Turns the answers to the start-up questions into a version text and a multitasker code, both
 * stored in the shared DriverState. The caller collects the answers first, so the decision itself
 * asks the machine nothing.
 */
#include "driver/system_detect.h"

#include "driver/driver_state.h"
#include "driver/text_routines.h"
#include "platform/platform.h"

namespace driver {

SystemAnswers MachineAnswers() {
  SystemAnswers a;
  a.dosMajor = plat::Pc().dos().VersionMajor();
  a.dosMinor = plat::Pc().dos().VersionMinor();
  return a;
}

void DetectSystem(const SystemAnswers& a) {
  std::string version;
  // The first test that answers decides; OS/2 reports its version as DOS 10 and up.
  if (a.dosMajor >= 10) {
    // Major 20 with minor 30 gives "OS/2 v2.30".
    version = "OS/2 v" + DecimalText(a.dosMajor / 10) + "." + TwoDigits(a.dosMinor);
    DriverState.Multitasker = MtOs2;
  } else if (a.desqview) {
    version = "DESQview v" + DecimalText(a.desqviewMajor) + "." + TwoDigits(a.desqviewMinor);
    DriverState.Multitasker = MtDesqview;
    DriverState.DesqviewWindow = a.desqviewWindow;
  } else if (a.windowsAl != 0x00 && a.windowsAl != 0x80 && a.windowsAl != 0x01 &&
             a.windowsAl != 0xFF) {
    // AL 03h with AH 0Ah gives "Windows v3.10".
    version = "Windows v" + DecimalText(a.windowsAl) + "." + TwoDigits(a.windowsAh);
    DriverState.Multitasker = MtWindows;
  } else {
    // Multitasker is not assigned here and keeps the value it had before the call.
    version = "DOS v" + DecimalText(a.dosMajor) + "." + TwoDigits(a.dosMinor);
  }
  SetText(DriverState.SystemVersion, version, kSystemVersionLen);
  DriverState.ShareLoaded = a.share;
}

}  // namespace driver
