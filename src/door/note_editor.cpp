#include "door/note_editor.h"

#include <algorithm>

#include "common/config.h"
#include "common/rules.h"
#include "common/serial_port.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "door/caller_keys.h"
#include "door/carrier_check.h"
#include "door/check_minute.h"
#include "door/door_state.h"
#include "door/input_field.h"
#include "door/status_bar.h"
#include "door/sysop_watch.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace door {

using driver::ClearToEol;
using driver::PositionCursor;
using driver::PurgeInput;
using driver::RefuseKey;
using driver::SetTextBg;
using driver::TwoDigits;

using common::Config;
using common::PortPurgeOutput;
using common::PutLine;
using common::PutText;
using common::SetColour;
using common::StrToInt;
using common::WriteRule;
using common::WriteStyled;

namespace {

constexpr char kEntryHeader[] =
    "    Please Enter Your Message (Max 15 Lines) Enter A Blank Line To Finish      ";
static_assert(sizeof(kEntryHeader) - 1 == 79, "the header bar ends at column 79");

// Note line k sits on screen row k + 5, its text from column 8.
constexpr int kFirstNoteRow = 6;
constexpr int kNoteTextColumn = 8;
// Tab stops every 8 columns, none at or beyond column 72.
constexpr int kTabLimitColumn = 72;

bool ControlCodesTaken() {
  return Config.CtrlCodesAllowed != 0 || DoorState.SecurityLevel >= Config.SysopSecurity;
}

bool IsFilteredControl(uint8_t key) {
  return (key >= 1 && key <= 7) || (key >= 10 && key <= 12) || (key >= 14 && key <= 27);
}

// The rest of a remote key sequence a caller who may use control codes typed: taken as typed.
std::string sequenceLeft;

// One key for the note line, through the door's wait (the local keyboard wins over the modem).
uint8_t NextEditorKey() {
  if (!sequenceLeft.empty()) {
    const uint8_t key = static_cast<uint8_t>(sequenceLeft.front());
    sequenceLeft.erase(0, 1);
    return key;
  }
  const char key = WaitForCallerKey(KeyWait::kEditorLine);
  if (ControlCodesTaken() && TakenSequence().size() > 1) sequenceLeft = TakenSequence().substr(1);
  return static_cast<uint8_t>(key);
}

void EraseFromScreen(std::size_t count) {
  std::string erase;
  for (std::size_t i = 0; i < count; ++i) erase += "\b \b";
  if (!erase.empty()) PutText(erase);
}

void ShowEntryScreen() {
  SayDoorDoing("editor");
  PortPurgeOutput(DoorState.PortNumber);
  ClearWithStatusBar();
  WriteRule(79);
  PutLine("");
  SetColour(HeaderColours());
  PutText(kEntryHeader);
  PutLine("");
  WriteRule(79);
  PutLine("");
  PutLine("");
  PutLine("");
}

// Writes a replaced line over its old place on the entry screen.
void RedrawNoteLine(int n, const std::string& text) {
  PositionCursor(kNoteTextColumn, n + kFirstNoteRow - 1);
  SetColour(HeaderColours());
  const std::size_t shown = std::min<std::size_t>(text.size(), kNoteLineWidth);
  PutText(text.substr(0, shown) + std::string(kNoteLineWidth - shown, ' '));
  SetTextBg(0);
}

void NoteSavePrompt() {
  ClearToEol();
  PutText("\x1b[u");
  WriteStyled("Save (Y/n) Or (E)dit Line: ", 255);
  ClearToEol();
}

// "Which Line Number? : " and, for a line of the note, its replacement.
void EditLineByNumber(NoteLines& lines) {
  PutText("\x1b[u");
  ClearToEol();
  WriteStyled("Which Line Number? : ", 255);
  const int n = StrToInt(InputField(2));
  if (n < 1 || n > NoteLineCount(lines, MaxNoteLines())) {
    PutText("\x1b[u");
    ClearToEol();
    WriteStyled("That Line Doesn't Exist", 255);
    PutLine("");
    plat::Pc().Delay(2000);
    PutText("\x1b[u");
    ClearToEol();
    return;
  }
  PutText("\x1b[u");
  ClearToEol();
  WriteStyled("[" + TwoDigits(n) + "]-> ", 255);
  CheckMinute();
  SetColour(Config.ColorMessageText);
  CheckCarrier();
  lines[n - 1] = InputField(kNoteLineWidth);
  RedrawNoteLine(n, lines[n - 1]);
}

}  // namespace

void EditNoteLine(int width, bool wrap, std::string& line, std::string& carry) {
  carry.clear();
  sequenceLeft.clear();
  width = std::clamp(width, 1, static_cast<int>(kNoteLineLen));
  const std::size_t limit = static_cast<std::size_t>(width);
  plat::Screen& screen = plat::Pc().screen();

  const int x = screen.WhereX(), y = screen.WhereY();
  SetColour(HeaderColours());
  PutText(std::string(limit, ' '));
  PositionCursor(x, y);
  if (line.size() > limit) line.resize(limit);
  if (!line.empty()) PutText(line);

  for (bool finished = false; !finished;) {
    const uint8_t key = NextEditorKey();
    if (key == 8) {
      if (!line.empty()) {
        PutText("\b \b");
        line.pop_back();
      }
      continue;
    }
    if (key == 13) {
      PutLine("");
      finished = true;
      continue;
    }
    if (key == 0) continue;  // a local extended key, taken whole with its scan code
    if (key == 9) {
      if (screen.WhereX() < kTabLimitColumn && line.size() < limit) {
        do {
          PutText(" ");
          line += ' ';
        } while (screen.WhereX() % 8 != 0 && screen.WhereX() < kTabLimitColumn &&
                 line.size() < limit);
      }
      continue;
    }
    if (key == 24 || (IsFilteredControl(key) && !ControlCodesTaken())) {
      RefuseKey();
      continue;
    }

    const char ch = static_cast<char>(key);
    if (line.size() < limit) {
      PutText(std::string(1, ch));
      line += ch;
      continue;
    }
    if (!wrap) continue;
    if (ch != ' ') {
      // The last word moves to the next line with the typed character. A line whose only
      // blank is its first character is kept whole: wrapping there would leave the line empty,
      // which ends the note and loses the word.
      const std::size_t blank = line.rfind(' ');
      if (blank == std::string::npos || blank == 0) {
        carry = std::string(1, ch);
      } else {
        const std::string moved = line.substr(blank + 1);
        carry = moved + ch;
        line.resize(blank);
        EraseFromScreen(moved.size());
      }
    }
    PutLine("");
    finished = true;
  }
  SetColour(15);
}

std::optional<NoteLines> RunNoteEditor() {
  NoteLines lines;
  const int maxLines = MaxNoteLines();
  ShowEntryScreen();

  std::string carry;
  for (int k = 1;; ++k) {
    WriteStyled("[" + TwoDigits(k) + "]-> ", 255);
    SetColour(Config.ColorMessageText);
    CheckCarrier();
    CheckMinute();
    EditNoteLine(kNoteLineWidth, true, lines[k - 1], carry);
    // The next line starts with the wrapped word; a carry of the last allowed line is dropped.
    if (k < maxLines) lines[k] = carry;
    CheckCarrier();
    if (lines[k - 1].empty() || k >= maxLines) break;
  }

  PutLine("");
  WriteRule(79);
  PutLine("");
  PutText("\x1b[s");

  for (;;) {
    // The answer is a key pressed once the prompt is there: a caller who typed on without
    // looking must not throw the note away with the "n" of a word.
    PurgeInput();
    NoteSavePrompt();
    const char choice = ReadChoice("EYN");
    if (choice == 'N') return std::nullopt;
    if (choice == 'Y') return lines;
    EditLineByNumber(lines);
  }
}

}  // namespace door
