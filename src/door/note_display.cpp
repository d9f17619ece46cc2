/*
 * Shows the newest note of the database on a cleared screen, between a header and a closing line
 * with the time and date. ShowCurrentNote fetches the record and deals with there being none;
 * ShowNote draws it and holds the screen until Enter, since the menu clears it on return.
 */
#include "door/note_display.h"

#include <algorithm>

#include "common/config.h"
#include "common/rules.h"
#include "common/serial_port.h"
#include "common/styled_writer.h"
#include "door/caller_keys.h"
#include "door/door_log.h"
#include "door/door_state.h"
#include "door/door_text.h"
#include "door/note_database.h"
#include "door/status_bar.h"
#include "door/sysop_watch.h"
#include "driver/driver.h"
#include "platform/platform.h"

namespace door {

using formats::NoteRecord;

using driver::DisplayText;

using common::Config;
using common::PortPurgeOutput;
using common::PutLine;
using common::PutText;
using common::SetColour;
using common::WriteRule;
using common::WriteStyled;

namespace {

void WriteIn(uint8_t colour, const std::string& text) {
  SetColour(colour);
  PutText(text);
}

void ShowNote(const NoteRecord& note) {
  SayDoorDoing("note");
  ClearWithStatusBar();
  WriteRule(79);
  PutLine("");
  WriteHeaderBar(Config.HeaderText);
  PutLine("");
  WriteRule(79);
  DisplayText("", 2);

  WriteIn(Config.ColorUserName, " " + (note.AliasUsed.empty() ? note.AuthorName : note.AliasUsed));
  // "says" without an adverb gets its own wording; otherwise the adverb goes first, as in "
  // happily murmurs:".
  bool says = note.Verb == "says" && note.Adverb.empty();
  WriteIn(15, says ? " says: " : " " + note.Adverb + " " + note.Verb + ":");
  DisplayText("", 2);

  SetColour(Config.ColorMessageText);
  // The count comes from the file, so it is capped at the number of line slots to keep the index
  // inside the array.
  int lines = std::min<int>(note.LineCount, kNoteLines);
  for (int i = 0; i < lines; ++i) PutLine(" " + note.NoteLines[static_cast<std::size_t>(i)]);

  // With a time such as 09:30a and a date such as 03-04-94 the line adds up to the width of the
  // rules above: 3+1+6+1+55+1+8+1+3 = 79.
  WriteIn(Config.ColorLinesDark, LineChars(3));
  WriteIn(Config.ColorBlocks, "\xFE");
  WriteIn(Config.ColorClock, note.TimeWritten);
  WriteIn(Config.ColorBlocks, "\xFE");
  WriteRule(55);
  WriteIn(Config.ColorBlocks, "\xFE");
  WriteIn(Config.ColorDate, note.DateWritten);
  WriteIn(Config.ColorBlocks, "\xFE");
  WriteIn(Config.ColorLinesDark, LineChars(3));
  PutLine("");

  WriteIn(15, "                           Press ");
  WriteIn(Config.ColorUserName, "ENTER ");
  WriteIn(15, "to continue: ");
  WaitForEnter();
}

}  // namespace

void ShowCurrentNote() {
  std::optional<NoteRecord> note = ReadCurrentNote();
  if (!note) {
    DisplayText("", 2);
    WriteStyled("   A Note must exist in order to read it!", 255);
    PutLine("");
    // Keeps the message up before the menu is drawn over it.
    plat::Pc().Delay(2000);
    return;
  }
  PortPurgeOutput(DoorState.PortNumber);
  // Logged only once a note has been found, so a try on an empty database leaves no such line.
  LogCallerLine(" browsed current note");
  ShowNote(*note);
}

}  // namespace door
