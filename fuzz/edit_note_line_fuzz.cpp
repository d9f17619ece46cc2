// EditNoteLine fed a random stream of keys, from the caller and the sysop's keyboard, line
// after line as the note editor calls it (each line starting with the carry of the one before),
// until the keys run out and the caller hangs up. Neither a line nor the carry it hands on
// outgrows the field, and without word wrap nothing is carried.
//
// Input: byte 0 the field's width, byte 1 the flags (bit 0 word wrap, bit 1 control codes
// allowed, bit 2 a sysop), then the keys; a key byte 0xFE sends the next byte from the local
// keyboard instead of the caller.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "door/note_editor.h"
#include "door_session.h"

using common::Config;

using door::DoorState;
using door::EditNoteLine;
using door::kMaxNoteLines;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  DoorSession s;
  const int width = data[0] % 90;
  const bool wrap = data[1] & 1;
  Config.CtrlCodesAllowed = (data[1] & 2) ? 1 : 0;
  if (data[1] & 4) DoorState.SecurityLevel = Config.SysopSecurity;
  std::string remote, local;
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0xFE && i + 1 < size) local += static_cast<char>(data[++i]);
    else remote += static_cast<char>(data[i]);
  }
  s.pc.simKeyboard().Type(local);
  s.link.Type(remote);
  s.link.DropCarrierWhen("");  // once the caller's keys are all taken

  const std::size_t limit = static_cast<std::size_t>(std::clamp(width, 1, 80));
  RunToEnd([&] {
    std::string carry;
    for (int k = 0; k < kMaxNoteLines; ++k) {
      std::string line = carry;
      EditNoteLine(width, wrap, line, carry);
      if (line.size() > limit || carry.size() > limit) std::abort();
      if (!wrap && !carry.empty()) std::abort();
    }
  });
  return 0;
}
