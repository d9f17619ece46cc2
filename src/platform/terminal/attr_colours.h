#pragma once
// How a PC text attribute looks on a terminal.
//
// The attribute byte holds the foreground (bits 0-3), the background (bits 4-6) and bit 7, which
// is blink while the adapter blinks and the background's bright half when it does not. PC colour
// numbers run blue = 1, red = 4; terminal colour numbers (ANSI, curses) run red = 1, blue = 4.
// A terminal with 16 colours gets the light colours as colours 8-15; one with only 8 (TERM=xterm,
// the Linux console) gets a light foreground as bold. A light background it cannot show must
// still stand out from the dark one beside it (a highlight bar on its menu bar, a field's fill,
// the colour list's numbers): such a cell is shown in reverse video, its background's colour
// as the text on light grey. A white background is shown light grey, with black text where the
// text is light grey or white too.
#include <cstdint>
#include <string>

namespace plat {

struct TerminalLook {
  int fg = 7, bg = 0;  // terminal colour numbers: 0-15 with 16 colours, else 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // fg and bg change places on the terminal
  bool operator==(const TerminalLook&) const = default;
};

// The terminal colour number of a PC colour number (0-15).
int PcToTerminalColour(int pcColour);
TerminalLook LookOf(uint8_t attr, bool blinkEnabled, int terminalColours);
// The SGR sequence that sets the attribute on a terminal ("ESC[0;...m"), for the line stream.
std::string SgrOf(uint8_t attr, bool blinkEnabled, int terminalColours);

}  // namespace plat
