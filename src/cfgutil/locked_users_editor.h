#pragma once

namespace brimset {

// The locked-users editor: the 23 name slots of NoNote.cfg in a list, each change written to the
// file at once. Opened from BrimSet's File menu; returns when the sysop leaves the list with Esc,
// with the screen restored from the screen copy.

void RunLockedUsersEditor();

}  // namespace brimset
