#pragma once

namespace door {

// The title screen the caller sees once the link is open, and its wait for Enter.

// Draws the title screen (status bar, rules, the block-letter logo, name, version and credits,
// the Enter prompt) and waits for Enter.
void ShowTitleScreen();

}  // namespace door
