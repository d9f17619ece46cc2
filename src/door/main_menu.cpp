/*
 * Runs the door's menu as an endless loop: build the list of choices, draw it, wait for one of its
 * keys, act on it and draw again. The drawn lines and the accepted keys come from the same list,
 * so a choice that is not shown cannot be picked. Quitting and a confirmed log-off leave the loop
 * by throwing ProgramExit, after the log has been closed. The entry count lives in DoorState and
 * so outlasts a single pass of the loop.
 */
#include "door/main_menu.h"

#include <cctype>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/rules.h"
#include "common/serial_port.h"
#include "common/styled_writer.h"
#include "door/alias.h"
#include "door/call_lines.h"
#include "door/caller_keys.h"
#include "door/door_log.h"
#include "door/door_state.h"
#include "door/door_text.h"
#include "door/expressions.h"
#include "door/input_field.h"
#include "door/note_display.h"
#include "door/note_editor.h"
#include "door/note_save.h"
#include "door/status_bar.h"
#include "door/sysop_watch.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace door {

using driver::ClearScreen;
using driver::DisplayText;
using driver::DrainOutput;
using driver::ModemPause;
using driver::PurgeInput;
using driver::SetTextAttr;

using common::Config;
using common::HangUpModem;
using common::PortPurgeOutput;
using common::ProgramName;
using common::ProgramVersion;
using common::PutLine;
using common::PutText;
using common::SetColour;
using common::WriteRule;
using common::WriteStyled;

namespace {

constexpr int kMaxEntries = 8;  // the eighth E of a call is refused

struct Choice {
  char key;
  std::string text;
};

bool NoteEntryOffered() { return DoorState.MayEnterNote; }

// Order here is the order on screen. E depends on the caller's permission and L on the
// configuration, while R and Q are offered in either case.
std::vector<Choice> OfferedChoices() {
  std::vector<Choice> choices;
  if (NoteEntryOffered()) choices.push_back({'E', "Enter A New Message"});
  choices.push_back({'R', "Read Current Message"});
  choices.push_back({'Q', "Quit " + ProgramName});
  if (Config.AllowDisconnect) choices.push_back({'L', "Log Off " + DoorState.BbsName});
  return choices;
}

void DrawMenu(const std::vector<Choice>& choices) {
  SayDoorDoing("menu");
  PortPurgeOutput(DoorState.PortNumber);
  ClearWithStatusBar();
  WriteRule(79);
  PutLine("");
  WriteHeaderBar("");
  PutLine("");
  SetTextAttr(Config.ColorLinesDark);
  WriteRule(79);
  PutLine("");
  DisplayText("", 3);
  SetColour(8);
  PutLine("    \xC4\xFE Select A Menu Option \xFE\xC4");
  PutLine("");
  for (const Choice& choice : choices) {
    SetColour(15);
    PutText("   \xDE");
    // 0x70 is black on light grey; with the half blocks on either side the key letter looks like a
    // small button.
    SetColour(0x70);
    PutText(std::string(1, choice.key));
    SetColour(8);
    PutText("\xDD ");
    SetColour(Config.ColorMessageText);
    PutLine(choice.text);
  }
  PutLine("");
  WriteStyled("   Make A Selection: ", 255);
}

// The next key, upper-cased; a local extended key gives 0, which is no choice.
char ReadKey() { return static_cast<char>(std::toupper(static_cast<unsigned char>(AwaitKey()))); }

// The keys must be upper-case letters, because ReadChoice upper-cases what was typed before it
// searches this string.
std::string ChoiceKeys(const std::vector<Choice>& choices) {
  std::string keys;
  for (const Choice& choice : choices) keys += choice.key;
  return keys;
}

// The count goes up before the test, so abandoned notes and refused tries count too. With a limit
// of 8, tries 1 to 7 reach the editor, and the eighth and later ones get the message and a
// two-second pause.
void EnterNote() {
  ++DoorState.EntryCount;
  if (DoorState.EntryCount >= kMaxEntries) {
    PutLine("");
    WriteStyled("Trying To find a good combination eh?", 255);
    PutLine("");
    plat::Pc().Delay(2000);
    return;
  }
  RunNoteEntry();
}

// Reads one key directly instead of through ReadChoice, so a key other than Y or N falls through
// both tests and returns to the menu at once.
void AskHangUp() {
  WriteStyled("   Are You Sure You Want To Hang Up (Y/N) : ", 255);
  char key = ReadKey();
  if (key == 'Y') {
    DisplayText("", 2);
    WriteStyled("   Thank You For Using " + ProgramName + " and Calling " + DoorState.BbsName, 255);
    PutLine("");
    WriteStyled("   <CLICK>", 255);
    DisplayText("", 2);
    plat::Pc().Delay(300);
    // The log is written and closed before the line is dropped and the exception leaves this
    // function.
    LogCallerLine(" elected to hangup");
    CallEnding("log off");
    CloseLog();
    HangUpModem(DoorState.PortNumber);
    plat::Screen& s = plat::Pc().screen();
    s.SetTextAttr(7);
    s.ClrScr();
    throw plat::ProgramExit{0};
  }
  if (key == 'N') {
    PutLine("");
    WriteStyled("   Hangup Aborted", 255);
    PutLine("");
    plat::Pc().Delay(1000);
  }
}

// Unlike the log-off, this does not hang up, so the caller stays connected. The pause before the
// second ClearScreen keeps the farewell readable.
[[noreturn]] void QuitDoor() {
  CallEnding("quit");
  ClearWithStatusBar();
  PurgeInput();
  DrainOutput();
  SetColour(15);
  ClearScreen();
  PutLine("");
  WriteStyled(
      "Thank You For Using " + ProgramName + " v" + ProgramVersion + " - " + kFarewellCredit, 255);
  PutLine("");
  PutLine("");
  LogCallerLine(" exited " + ProgramName);
  CloseLog();
  ModemPause(1000);
  ClearScreen();
  throw plat::ProgramExit{0};
}

}  // namespace

// An empty result means there is no note to save, so the caller is asked nothing more. SaveNote
// comes last: if the program ends during the questions, this note is not written.
void RunNoteEntry() {
  std::optional<NoteLines> lines = RunNoteEditor();
  if (!lines) return;
  const std::string alias = ChooseAlias();
  const Expressions expressions = ChooseExpressions();
  SaveNote(*lines, alias, expressions);
}

void RunMainMenu() {
  for (;;) {
    // Rebuilt on each pass, so a change to the permission or the setting shows the next time the
    // menu is drawn.
    std::vector<Choice> choices = OfferedChoices();
    DrawMenu(choices);
    char key = ReadChoice(ChoiceKeys(choices));
    DisplayText("", 2);
    switch (key) {
      case 'E': EnterNote(); break;
      case 'R': ShowCurrentNote(); break;
      // Needs no break, since QuitDoor does not return.
      case 'Q': QuitDoor();
      case 'L': AskHangUp(); break;
    }
  }
}

}  // namespace door
