#pragma once
// The door's only menu: enter a note, read the current note, quit, or log off.

// Shows the menu and acts on the caller's choices until the program ends (quit, hang-up, time
// expired, carrier lost). Never returns.
[[noreturn]] void RunMainMenu();
