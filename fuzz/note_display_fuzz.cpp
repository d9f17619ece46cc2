// The menu's R on a note database holding any record at all: length bytes past their fields,
// a line count of thousands, ANSI sequences and control codes in every text. The door shows it
// and waits for Enter as for a sound one; the local cursor never leaves the screen.
#include <cstdlib>
#include <vector>

#include "common/config.h"
#include "door/door_state.h"
#include "door/note_display.h"
#include "door_session.h"
#include "formats/note_record.h"
#include "scratch_dir.h"

using formats::kNoteRecordSize;

using common::Config;

using door::DoorState;
using door::ShowCurrentNote;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ScratchDir& dir = ScratchDir::Get();  // first: the session's PC must be the one installed
  std::vector<uint8_t> record(data, data + std::min(size, kNoteRecordSize));
  record.resize(kNoteRecordSize);
  dir.Put("NOTES.DAT", record.data(), record.size());

  DoorSession s;
  DoorState.HomeDir = dir.Path();
  Config.DatabaseFile = "NOTES.DAT";
  s.link.Type("\r");
  s.link.DropCarrierWhen("");  // should the Enter not be taken, the caller hangs up
  RunToEnd([] { ShowCurrentNote(); });
  const plat::Screen& con = s.pc.screen();
  if (con.WhereX() < 1 || con.WhereX() > 80 || con.WhereY() < 1 || con.WhereY() > 25) std::abort();
  return 0;
}
