#pragma once

namespace brimset {

// The database reader: pages through the note database named by the configuration's
// `DatabaseFile`. Opened from BrimSet's File menu only when that file exists; returns to the menu
// with the screen restored from the screen copy.

void RunDatabaseReader();

}  // namespace brimset
