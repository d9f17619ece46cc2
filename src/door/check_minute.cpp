/*
 * Counts the caller's minutes down by watching the clock's minute text change, and ends the
 * program when none are left. The last text seen and the count are kept in DoorState between
 * calls, so however many minutes pass between two calls, only one is taken off.
 */
#include "door/check_minute.h"

#include "common/config.h"
#include "common/styled_writer.h"
#include "common/time_texts.h"
#include "door/call_lines.h"
#include "door/carrier_check.h"
#include "door/door_state.h"
#include "door/status_bar.h"
#include "door/sysop_watch.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace door {

using driver::ClearScreen;
using driver::DisplayText;
using driver::PositionCursor;
using driver::SetText;

using common::Config;
using common::PutText;
using common::SetColour;
using common::TimeString24;

namespace {
constexpr int kMinutesCol = 74, kBarRow = 25;
}

void CheckMinute() {
  CheckCarrier();
  // A watching sysop may have given or taken minutes: the display follows at once.
  const bool given = TakeSysopAsks();
  std::string now = TimeString24();
  // With the text unchanged, a true given still redraws the bar and tests for expiry, but takes no
  // minute off.
  if (now == DoorState.LastMinute && !given) return;
  if (now != DoorState.LastMinute) {
    SetText(DoorState.LastMinute, now, kLastMinuteLen);
    --DoorState.MinutesLeft;
    SayMinutesLeft();
  }

  plat::Screen& s = plat::Pc().screen();
  int x = s.WhereX(), y = s.WhereY();
  uint8_t attr = s.TextAttr();
  s.GotoXY(kMinutesCol, kBarRow);
  s.SetTextAttr(0x1F);  // white on blue, as the bar
  // At most 80 - 74 = 6 characters, columns 74 to 79, so column 80 is not written.
  s.Write(MinutesText(DoorState.MinutesLeft).substr(0, 80 - kMinutesCol));
  s.SetTextAttr(attr);
  s.TextBackground(0);

  // A count already at 0 goes to -1 at the next minute, so testing for equality would miss it.
  if (DoorState.MinutesLeft <= 0) {
    CallEnding("time expired");
    DisplayText("", 2);
    SetColour(14);
    PutText("Time Expired.");
    plat::Pc().Delay(2000);
    ClearScreen();
    throw plat::ProgramExit{0};
  }
  PositionCursor(x, y);
  s.TextColor(Config.ColorMessageText);
}

void CheckMinuteInField() {
  plat::Screen& s = plat::Pc().screen();
  const uint8_t attr = s.TextAttr();
  CheckMinute();
  s.SetTextAttr(attr);
}

}  // namespace door
