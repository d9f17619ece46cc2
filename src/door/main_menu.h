#pragma once

namespace door {

// The door's only menu: enter a note, read the current note, quit, or log off.

// Shows the menu and acts on the caller's choices until the program ends (quit, hang-up, time
// expired, carrier lost). Never returns.
[[noreturn]] void RunMainMenu();

// Menu choice E past the entry count: the note editor, then, for a note the caller chose to
// save, the alias and expression questions and the save, in that order.
void RunNoteEntry();

}  // namespace door
