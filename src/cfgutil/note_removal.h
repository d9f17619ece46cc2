#pragma once
// A note taken out of the note database by the sysop: the record leaves the database, every
// other record staying byte for byte, and the bulletins are published again from what remains
// (SINGLE: the new last note; MULTI: every note left, in order; common/bulletin_publisher.h).
//
// All of it happens under the database's lock, the one every door's save takes: the database is
// replaced whole (the new file locked before it takes the old one's name, so no save slips in
// between), and a door that waited for the lock goes on with the new file. A journal written
// before the database is replaced (common/save_journal.h) has the bulletins published again by
// the next holder of the lock when the removal is cut short. The home and the
// configuration are BrimSet's (setup_home.h, `Config`); relative bulletin names are taken from
// the current directory, as the door takes them.
#include <cstdint>
#include <optional>

#include "formats/note_record.h"

namespace brimset {

enum class NoteRemoval {
  kRemoved,
  kNoSuchNote,  // the database holds no note of that number (or is not there)
  kChanged,     // the note there is no longer the one given: nothing was removed
};

// Removes note n (from 0, the oldest). shown: the note as the sysop saw it, when the removal
// must take exactly that one. Throws RunError naming a file that cannot be written, and the lock
// wait's own error when another program holds the database too long.
NoteRemoval RemoveStoredNote(int64_t n, const std::optional<formats::NoteBytes>& shown);

}  // namespace brimset
