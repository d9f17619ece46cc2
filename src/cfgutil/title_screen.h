#pragma once
// The fixed screens of BrimSet: the title screen that stays behind the menus, the program
// information box and the farewell that ends the program.

#include <string>

namespace brimset {

// Clears the screen and draws the rules, the logo and the title line; row 2 is left blue for
// the menu bar. A folder (UTF-8) is named under the title line: the home BrimSet edits, when
// --home or QUVEL named it.
void DrawTitleScreen(const std::string& folder = "");
// The information box over the current screen; any key closes it.
void ShowProgramInfo();
// Clears the screen, thanks the sysop, switches blinking back on and ends the program (exit
// code 0).
[[noreturn]] void ExitMessage();

// Waits for one key; an extended key is taken whole, so its scan code is not left behind to act
// as a second key.
void WaitForKey();

}  // namespace brimset
