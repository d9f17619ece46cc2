#include "door/note_save.h"

#include "common/config.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "common/time_texts.h"
#include "door/bulletin_files.h"
#include "door/bulletin_text.h"
#include "door/call_lines.h"
#include "door/caller_keys.h"
#include "door/censor.h"
#include "door/door_log.h"
#include "door/door_state.h"
#include "door/door_text.h"
#include "door/input_field.h"
#include "door/note_database.h"
#include "door/sysop_watch.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace {

bool IsSysop() { return DoorState.SecurityLevel >= Config.SysopSecurity; }

[[noreturn]] void ShowSaveWarning() {
  PutLine("");
  PutLine("");
  WriteStyled("WARNING - An Error Occured During Saving Process", 255);
  PutLine("");
  WriteStyled("          Please Inform SysOp.", 255);
  PutLine("");
  PutLine("");
  WriteStyled("Press ENTER To Exit ... ", 255);
  CallEnding("the save failed");
  // The minutes count down here too: a caller who never presses Enter would keep the node.
  WaitForEnter();
  ClearToEol();
  plat::Screen& screen = plat::Pc().screen();
  screen.Window(1, 1, plat::kCols, plat::kRows);
  screen.TextBackground(0);
  screen.ClrScr();
  throw plat::ProgramExit{0};
}

std::vector<std::string> SavedNoteLogLines(const std::string& alias,
                                           const Expressions& expressions) {
  std::vector<std::string> lines{": " + DoorState.FullName + " entered a note"};
  if (!alias.empty()) lines.push_back(": Alias chosen : " + alias);
  if (Config.DefinedEmotion == 0)
    lines.emplace_back(": User Expressions not permitted (Configurable)");
  else if (expressions.UserDefined)
    lines.push_back(": Expressions chosen : " + expressions.Adverb + " " + expressions.Verb);
  else lines.emplace_back(": User chose not to define emotions");
  return lines;
}

// Stores, publishes and logs the note under the save's lock; every step is put back when a
// later one fails. False, with nothing changed, when the bulletin files cannot be opened.
bool StoreAndPublish(const BulletinEntry& entry, const std::string& alias,
                     const Expressions& expressions) {
  LockedNoteDatabase database;
  BulletinFiles bulletins;
  if (!bulletins.Open()) return false;
  const BulletinText text = ComposeBulletin(entry, bulletins.New());

  NoteRecord note;
  note.AuthorName = DoorState.FullName;
  note.NoteLines = text.RecordLines;
  note.LineCount = static_cast<uint16_t>(text.LineCount);
  note.Verb = entry.Verb;
  note.Adverb = entry.Adverb;
  note.AliasUsed = alias;
  note.DateWritten = entry.Date;
  note.TimeWritten = entry.Time;
  database.Append(note);
  bulletins.Publish(text);
  LogLines(SavedNoteLogLines(alias, expressions));
  bulletins.Keep();
  database.Keep();
  return true;
}

}  // namespace

void SaveNote(NoteLines& lines, const std::string& alias, const Expressions& expressions) {
  SayDoorDoing("save");
  BulletinEntry entry;
  if (IsSysop()) {
    entry.Abortable = AskYesNo("Can this bulletin be aborted? (y/N): ");
    ShowPrompt("Enter a reading pause for this bulletin: ");
    entry.ReadingPause = StrToInt(InputField(2));
  }

  ShowPrompt("Saving Message...");
  plat::Pc().Delay(300);

  if (Config.NoteCensoring != 0 && !IsSysop()) CensorNote(lines);
  const Expressions used = UsedExpressions(expressions);
  entry.Lines = lines;
  entry.Name = alias.empty() ? DoorState.FullName : alias;
  entry.Verb = used.Verb;
  entry.Adverb = used.Adverb;
  entry.UsePair = expressions.UserDefined || Config.RandomExpressions != 0;
  entry.Time = TimeString12();
  entry.Date = DateString();
  // The warning waits for the caller, so it comes after the save's lock is given back.
  if (!StoreAndPublish(entry, alias, expressions)) ShowSaveWarning();

  CallNoteSaved();
  WriteStyled("   Message Saved!", 255);
  plat::Pc().Delay(500);
}
