#pragma once
// The door's one way of waiting for a key from its caller or the sysop's keyboard: at the title
// screen, the menu, the yes/no questions, the note display and the save warning (AwaitKey),
// each note line (the note editor's wait) and the answer fields (FieldKeyWait, run on the
// driver's own passes inside InputLine).
//
// Every key is taken by the driver's GetKey, the local keyboard's first. The door's tests come
// before the first look at the keys; on each pass of GetKey that finds no key the door's pass
// (its OnKeyWait hook) runs the door's tests again, the count-down of the caller's minutes and
// the inactivity limit, and says when the wait must wake: a key, a hang-up, the next minute, the
// end of a lone Esc, or the inactivity limit. kDoorInactivitySeconds without a key from either
// side end the call as the driver's inactivity exit does, after the driver's bells at the start
// of the last minute.
#include <cstdint>
#include <string>

namespace door {

// The door's inactivity limit, also set as the driver's InactivitySeconds.
constexpr uint16_t kDoorInactivitySeconds = 600;

// Where a wait is, for the order of its tests.
enum class KeyWait {
  kPrompt,      // carrier and minutes tested before every look at the keys
  kEditorLine,  // the editor's own carrier test too (exit code 5), minutes on idle passes only
};

// Starts the inactivity count afresh: the call begins.
void StartCallerWaits();

// The next key. A local extended key is taken whole (0 and its scan code) and gives 0: the scan
// codes of PgDn, Ins and others are letters' codes. A remote ANSI key sequence gives 27, with
// its bytes in TakenSequence().
char WaitForCallerKey(KeyWait wait);
// The bytes of the sequence the last key stood for; empty when it was a key of one byte.
const std::string& TakenSequence();

// WaitForCallerKey at a prompt.
char AwaitKey();
// Waits for Enter (through AwaitKey), ignoring every other key.
void WaitForEnter();

// The door's part of a pass of the driver's GetKey that found no key (its OnKeyWait hook while
// an answer field is typed): the carrier, the minutes and the inactivity limit, and the moments
// the driver's wait must wake at.
void FieldKeyWait();

}  // namespace door
