/*
 * Splits an attribute byte into colours and flags for the terminal's colour count, then spells
 * that look as an SGR sequence.
 */
#include "platform/terminal/attr_colours.h"

namespace plat {

int PcToTerminalColour(int pcColour) {
  // Swaps bits 0 and 2 and keeps the bright bit: 6 becomes 3, 9 becomes 12.
  static constexpr int kDark[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kDark[pcColour & 7] + (pcColour & 8);
}

TerminalLook LookOf(uint8_t attr, bool blinkEnabled, int terminalColours) {
  TerminalLook look;
  int fg = attr & 0x0F, bg = (attr >> 4) & 7;
  bool high = (attr & 0x80) != 0;
  if (!blinkEnabled && high) bg |= 8;
  look.blink = blinkEnabled && high;
  if (terminalColours >= 16) {
    look.fg = PcToTerminalColour(fg);
    look.bg = PcToTerminalColour(bg);
  } else {
    look.fg = PcToTerminalColour(fg & 7);
    look.bold = (fg & 8) != 0;
    look.bg = PcToTerminalColour(bg & 7);
    if (bg == 15) {
      // Light grey and white text are both 7 by now and would vanish on the light grey background.
      if (look.fg == 7) look.fg = 0;
    } else if (bg >= 8) {
      // The terminal swaps the pair: 0x9F gives fg 7, bg 4, seen as blue on light grey.
      look.reverse = true;
      look.fg = 7;
      look.bg = PcToTerminalColour(bg & 7);
    }
  }
  return look;
}

std::string SgrOf(uint8_t attr, bool blinkEnabled, int terminalColours) {
  TerminalLook look = LookOf(attr, blinkEnabled, terminalColours);
  // The leading 0 resets bold, blink and reverse left by the previous attribute.
  std::string s = "\x1b[0";
  if (look.bold) s += ";1";
  if (look.blink) s += ";5";
  if (look.reverse) s += ";7";
  // Bright colours use 90-97 and 100-107: 11 gives ";93", 12 as background ";104".
  s += look.fg >= 8 ? ";9" + std::to_string(look.fg - 8) : ";3" + std::to_string(look.fg);
  s += look.bg >= 8 ? ";10" + std::to_string(look.bg - 8) : ";4" + std::to_string(look.bg);
  s += 'm';
  return s;
}

}  // namespace plat
