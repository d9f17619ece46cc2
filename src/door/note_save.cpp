#include "door/note_save.h"

#include <optional>

#include "common/config.h"
#include "common/save_journal.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "common/time_texts.h"
#include "door/bulletin_files.h"
#include "door/bulletin_text.h"
#include "door/call_lines.h"
#include "door/caller_keys.h"
#include "door/carrier_check.h"
#include "door/censor.h"
#include "door/door_log.h"
#include "door/door_state.h"
#include "door/door_text.h"
#include "door/input_field.h"
#include "door/note_database.h"
#include "door/sysop_watch.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "platform/ending_signals.h"
#include "platform/platform.h"

namespace door {

using formats::NoteRecord;

using driver::ClearToEol;

using common::BulletinEntry;
using common::BulletinText;
using common::ComposeBulletin;
using common::Config;
using common::DateString;
using common::LockedNoteDatabase;
using common::PutLine;
using common::SaveJournal;
using common::StrToInt;
using common::TimeString12;
using common::WriteStyled;

namespace {

bool IsSysop() { return DoorState.SecurityLevel >= Config.SysopSecurity; }

// The caller learns that the note was not saved, and presses Enter; then the program ends: with
// exit code 0 when the bulletin files could not be opened, else with the run-time error that
// stopped the save (its report on the local screen, its DOS error number as the exit code).
[[noreturn]] void ShowSaveWarning(const std::optional<plat::RunError>& cause) {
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
  if (cause) throw *cause;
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

NoteRecord RecordOf(const BulletinEntry& entry, const ConvertedNote& converted,
                    const std::string& alias) {
  NoteRecord note;
  note.AuthorName = DoorState.FullName;
  note.NoteLines = converted.RecordLines;
  note.LineCount = static_cast<uint16_t>(converted.LineCount);
  note.Verb = entry.Verb;
  note.Adverb = entry.Adverb;
  note.AliasUsed = alias;
  note.DateWritten = entry.Date;
  note.TimeWritten = entry.Time;
  return note;
}

// Stores, publishes and logs the note under the save's lock, in that order. False, with
// nothing changed, when the bulletin files cannot be opened; a step that fails puts back the
// earlier ones (the bulletins, then the record) and throws its RunError.
//
// The save's journal (common/save_journal.h) goes on the disk before the first change, so that
// a save cut short by SIGKILL or a power cut is finished or undone by the next run; the
// journal is removed once the record, both bulletins and their folder's entries are on the
// disk. SIGINT, SIGTERM, SIGHUP and SIGQUIT wait until the save is whole or put back, so that
// they leave no file of it behind.
bool StoreAndPublish(BulletinEntry entry, const ConvertedNote& converted, const std::string& alias,
                     const Expressions& expressions) {
  LockedNoteDatabase database(NoteDatabasePath());
  // A caller who hung up meanwhile (the lock may have kept the save waiting) gets no note.
  plat::Pc().Idle(0);
  CheckCarrier();
  plat::EndingSignalsHeld held;
  BulletinFiles bulletins;
  if (!bulletins.Open()) return false;
  const BulletinText text = ComposeBulletin(entry, bulletins.New());
  const NoteRecord note = RecordOf(entry, converted, alias);
  SaveJournal journal(database, note, bulletins.JournalFiles(text));
  try {
    database.Append(note);
    bulletins.Publish(text);
    LogLines(SavedNoteLogLines(alias, expressions));
  } catch (const plat::RunError&) {
    // What cannot be put back stays with the journal, for the next run to finish the save.
    if (!bulletins.Undo()) database.Keep();
    else if (database.Undo()) journal.Drop();
    throw;
  }
  bulletins.Keep();
  database.Keep();
  // A journal that stays is mended by the next save without a change: every file holds what
  // it says already.
  journal.Drop();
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

  // The warning waits for the caller, so it comes after the save's lock is given back; a
  // Censor.Cfg that cannot be read fails the save as any of its files does.
  std::optional<plat::RunError> failure;
  try {
    if (Config.NoteCensoring != 0 && !IsSysop()) CensorNote(lines);
    const Expressions used = UsedExpressions(expressions);
    const ConvertedNote converted = ConvertNote(lines);
    entry.AnsiLines = converted.AnsiLines;
    entry.PlainLines = converted.PlainLines;
    entry.Name = alias.empty() ? DoorState.FullName : alias;
    entry.Verb = used.Verb;
    entry.Adverb = used.Adverb;
    entry.UsePair = expressions.UserDefined || Config.RandomExpressions != 0;
    entry.Time = TimeString12();
    entry.Date = DateString();
    if (StoreAndPublish(entry, converted, alias, expressions)) {
      CallNoteSaved();
      WriteStyled("   Message Saved!", 255);
      plat::Pc().Delay(500);
      return;
    }
  } catch (const plat::RunError& e) {
    failure = e;
  }
  ShowSaveWarning(failure);
}

}  // namespace door
