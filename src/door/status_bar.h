#pragma once
// The sysop's status bar on row 25 of the local screen.
#include <string>

namespace door {

// Clears both screens (white on black), then draws the status bar locally: the BBS alias (when
// EXITINFO.BBS was read) and the caller's name, "Locked" for a locked caller, "ANSi", "Local" or
// the connect rate, and "TL=" with the minutes left. Leaves the local cursor at the top left.
void ClearWithStatusBar();

// Minutes as the bar shows them: padded on the left with "0" to at least five characters.
std::string MinutesText(int minutes);

}  // namespace door
