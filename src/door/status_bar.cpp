#include "door/status_bar.h"

#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "door/door_state.h"
#include "driver/driver.h"
#include "platform/platform.h"

namespace door {

using driver::ClearScreen;

using common::IntToStr;
using common::SetColour;

namespace {

constexpr int kBarRow = 25, kBarWidth = 79;
constexpr int kLockedCol = 49, kAnsiCol = 56, kRateCol = 61, kTimeCol = 71;
constexpr uint8_t kBlinkingLightBlue = 137;

// Writes text at the cursor, never past the bar's last column: a character in column 80 would
// scroll the whole screen.
void BarWrite(plat::Screen& s, const std::string& text) {
  // The cursor's own column counts as free: after "TL=" it stands at 74, which leaves 79 - 74 + 1
  // = 6 characters.
  int room = kBarWidth - s.CursorCol() + 1;
  if (room > 0) s.Write(text.substr(0, static_cast<std::size_t>(room)));
}

}  // namespace

std::string MinutesText(int minutes) {
  // 45 becomes "00045"; longer numbers stay whole.
  std::string text = std::to_string(minutes);
  if (text.size() < 5) text.insert(0, 5 - text.size(), '0');
  return text;
}

void ClearWithStatusBar() {
  SetColour(15);
  ClearScreen();

  plat::Screen& s = plat::Pc().screen();
  s.TextBackground(1);
  s.GotoXY(1, kBarRow);
  s.Write(std::string(kBarWidth, ' '));
  s.GotoXY(2, kBarRow);
  if (DoorState.HaveExitInfo) {
    s.TextColor(15);
    BarWrite(s, DoorState.BbsAlias + "  ");
  }
  s.TextColor(11);
  BarWrite(s, DoorState.FullName);
  // Drawn after the name, so it overwrites a name reaching column 49.
  if (!DoorState.MayEnterNote) {
    s.GotoXY(kLockedCol, kBarRow);
    s.TextColor(kBlinkingLightBlue);
    s.Write("Locked");
  }
  s.GotoXY(kAnsiCol, kBarRow);
  s.TextColor(9);
  s.Write("ANSi");
  s.GotoXY(kRateCol, kBarRow);
  s.Write(DoorState.PortNumber == 0 ? std::string("Local") : IntToStr(DoorState.ConnectRate));
  s.GotoXY(kTimeCol, kBarRow);
  s.TextColor(15);
  s.Write("TL");
  s.TextColor(9);
  s.Write("=");
  s.TextColor(15);
  BarWrite(s, MinutesText(DoorState.MinutesLeft));
  // Later local text would otherwise keep the blue background.
  s.TextBackground(0);
  s.GotoXY(1, 1);
}

}  // namespace door
