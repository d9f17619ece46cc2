#pragma once
// The door's part in the sysop's live view: the door offers its local screen
// to watchers on a socket of its own (the platform serves it), tells them who is on and what
// the door is doing, and carries out what a watching sysop asks of the call: minutes more or
// less, and the caller locked out of note entry from their next call. (Keys typed by the
// watcher are local keys; a hang-up is the platform's.)
#include <optional>
#include <string>

#include "door/door_link.h"

namespace door {

// Offers the screen for the caller the link serves (or who sits at the door's own keyboard, for
// a second sysop elsewhere); node: the drop file's node number, when it names one (otherwise the
// process id stands in).
void OfferSysopWatch(const CallerLink& link, std::optional<int> node);

// What the door is doing, for the watchers' list: "title", "menu", "note", "editor", "save".
void SayDoorDoing(const char* doing);

// Carries out the minutes and lock-out watchers asked for since the last look. True when the
// caller's minutes changed (the count-down's display must follow).
bool TakeSysopAsks();

// Tells watchers the caller's minutes once they change.
void SayMinutesLeft();

}  // namespace door
