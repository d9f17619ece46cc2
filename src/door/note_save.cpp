#include "door/note_save.h"

#include "common/config.h"
#include "common/file_tests.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "common/time_texts.h"
#include "door/bulletin_text.h"
#include "door/censor.h"
#include "door/door_log.h"
#include "door/door_state.h"
#include "door/door_text.h"
#include "door/input_field.h"
#include "door/note_database.h"
#include "driver/driver.h"
#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/platform.h"

namespace {

bool IsSysop() { return DoorState.SecurityLevel >= Config.SysopSecurity; }

// Both bulletin files, open for this save. The lock on the ANSI file lasts until it is closed.
struct OpenBulletins {
  plat::DosFile Ansi, Plain;
  bool New = false;  // created for this note: the entry replaces whatever they held
};

// Opens both files without cutting them yet. False when either cannot be opened, or when a
// MULTI-mode bulletin is to be appended to and its plain file is missing.
bool OpenBulletinFiles(OpenBulletins& files) {
  const plat::Dos& dos = plat::Pc().dos();
  const std::string& base = DoorState.BulletinBase;
  try {
    const bool existed = FileExists(base + ".Ans");
    files.Ansi = plat::DosFile(dos, base + ".ans", plat::DosFile::Mode::kAppend);
    files.Ansi.LockWhole(plat::DosFile::Lock::kExclusive);
    // Under the lock: a file another node created and filled since the test above exists.
    const bool exists = existed || files.Ansi.Size() > 0;
    files.New = !(Config.BulletinMode != kBulletinSingle && exists);
    if (!files.New && !FileExists(base + ".asc")) return false;
    files.Plain = plat::DosFile(dos, base + ".asc", plat::DosFile::Mode::kAppend);
  } catch (const plat::RunError&) {
    return false;
  }
  return true;
}

void WriteBulletinFiles(OpenBulletins& files, const BulletinText& text) {
  if (files.New) {
    files.Ansi.Truncate(0);
    files.Plain.Truncate(0);
  }
  files.Plain.Write(text.Plain);
  files.Ansi.Write(text.Ansi);
  files.Plain.Close();
  files.Ansi.Close();
}

[[noreturn]] void ShowSaveWarning() {
  PutLine("");
  PutLine("");
  WriteStyled("WARNING - An Error Occured During Saving Process", 255);
  PutLine("");
  WriteStyled("          Please Inform SysOp.", 255);
  PutLine("");
  PutLine("");
  WriteStyled("Press ENTER To Exit ... ", 255);
  // The minutes count down here too: a caller who never presses Enter would keep the node.
  WaitForEnter();
  ClearToEol();
  plat::Screen& screen = plat::Pc().screen();
  screen.Window(1, 1, plat::kCols, plat::kRows);
  screen.TextBackground(0);
  screen.ClrScr();
  throw plat::ProgramExit{0};
}

void LogSavedNote(const std::string& alias, const Expressions& expressions) {
  LogCallerLine(" entered a note");
  if (!alias.empty()) LogLine(": Alias chosen : " + alias);
  if (Config.DefinedEmotion == 0) LogLine(": User Expressions not permitted (Configurable)");
  else if (expressions.UserDefined)
    LogLine(": Expressions chosen : " + expressions.Adverb + " " + expressions.Verb);
  else LogLine(": User chose not to define emotions");
}

}  // namespace

void SaveNote(NoteLines& lines, const std::string& alias, const Expressions& expressions) {
  BulletinEntry entry;
  if (IsSysop()) {
    entry.Abortable = AskYesNo("Can this bulletin be aborted? (y/N): ");
    ShowPrompt("Enter a reading pause for this bulletin: ");
    entry.ReadingPause = StrToInt(InputField(2));
  }

  ShowPrompt("Saving Message...");
  plat::Pc().Delay(300);

  OpenBulletins files;
  if (!OpenBulletinFiles(files)) ShowSaveWarning();

  if (Config.NoteCensoring != 0 && !IsSysop()) CensorNote(lines);
  const Expressions used = UsedExpressions(expressions);
  entry.Lines = lines;
  entry.Name = alias.empty() ? DoorState.FullName : alias;
  entry.Verb = used.Verb;
  entry.Adverb = used.Adverb;
  entry.UsePair = expressions.UserDefined || Config.RandomExpressions != 0;
  entry.Time = TimeString12();
  entry.Date = DateString();
  const BulletinText text = ComposeBulletin(entry, files.New);
  WriteBulletinFiles(files, text);

  NoteRecord note;
  note.AuthorName = DoorState.FullName;
  note.NoteLines = text.RecordLines;
  note.LineCount = static_cast<uint16_t>(text.LineCount);
  note.Verb = used.Verb;
  note.Adverb = used.Adverb;
  note.AliasUsed = alias;
  note.DateWritten = entry.Date;
  note.TimeWritten = entry.Time;
  AppendNote(note);

  WriteStyled("   Message Saved!", 255);
  plat::Pc().Delay(500);
  LogSavedNote(alias, expressions);
}
