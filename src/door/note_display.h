#pragma once

namespace door {

// The menu's R: the current note, framed as the bulletins frame it, built from the stored
// record (name, expression, lines, time and date as they were saved).

// Shows the current note and waits for Enter; without a note, says so for two seconds.
void ShowCurrentNote();

}  // namespace door
