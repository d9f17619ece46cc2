/*
 * Paints whole pages on the local screen, mixing the toolkit's cell fills and boxes with styled
 * text. Each page first sets the window to the full screen, because the coordinates after it are
 * relative to the window. The title page is drawn and left standing, the information box waits for
 * a key before it returns, and the farewell leaves by throwing ProgramExit.
 */
#include "cfgutil/title_screen.h"

#include <array>

#include "cfgutil/script_text.h"
#include "cfgutil/toolkit.h"
#include "common/common_unit.h"
#include "common/display_adapter.h"
#include "common/rule_shades.h"
#include "common/styled_writer.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace brimset {

using common::DrawLight;
using common::ProgramAuthor;
using common::ProgramName;
using common::ProgramVersion;
using common::SetBlink;
using common::WriteStyledLocal;

namespace {

plat::Screen& Scr() { return plat::Pc().screen(); }

constexpr uint8_t kRuleChar = 0xC4;  // "─"

// A rule across the screen whose even positions light up at random, 35 times in 99.
void RandomRule(int row) {
  plat::Screen& s = Scr();
  s.GotoXY(1, row);
  s.TextColor(1);
  for (int col = 1; col <= plat::kCols; ++col) {
    // The colour is chosen at even columns and stays set for the odd column after it: a light draw
    // at column 10 also colours column 11.
    if (col % 2 == 0) s.TextColor(DrawLight() ? 9 : 1);
    s.Write(kRuleChar);
  }
}

// The product name in block letters, five rows high; "#" marks a solid cell.
constexpr std::array<const char*, 5> kLogo{
    "####  ####  ###  #   #  #      #####  #####", "#   # #   #  #   ## ##  #      #        #  ",
    "####  ####   #   # # #  #      ####     #  ", "#   # #  #   #   #   #  #      #        #  ",
    "####  #   # ###  #   #  #####  #####    #  ",
};
constexpr int kLogoTop = 8;
constexpr int kLogoLeft = 19;

// Fills rows 7 to 13: the edge on 7, the letters on 8 to 12 and the drop on 13. The side cells
// stand at columns 17 and 63, around letters in 19 to 61.
void DrawLogo() {
  constexpr std::array<uint8_t, 5> rowColours{15, 15, 11, 11, 9};
  // The first row's 43 characters set the width for all five, so the rows must stay equally long
  // or the loops below read past the end of a shorter one.
  const int width = static_cast<int>(std::string_view(kLogo[0]).size());
  // A thin blue edge above and a drop of lower blocks under the letters.
  FillRun(kLogoTop - 1, kLogoLeft - 2, 1, width + 4, 0xDC, 1);
  for (int r = 0; r < 5; ++r) {
    FillRun(kLogoTop + r, kLogoLeft - 2, 1, 1, 0xDE, 9);
    FillRun(kLogoTop + r, kLogoLeft + width + 1, 1, 1, 0xDD, 9);
    for (int c = 0; c < width; ++c)
      if (kLogo[r][c] == '#') FillRun(kLogoTop + r, kLogoLeft + c, 1, 1, 0xDB, rowColours[r]);
  }
  for (int c = 0; c < width; ++c)
    if (kLogo[4][c] == '#') FillRun(kLogoTop + 5, kLogoLeft + c + 1, 1, 1, 0xDF, 1);
}

// The folder edited, under the title line from its column: a long path keeps its end, which
// names the folder.
void ShowFolder(std::string folder) {
  constexpr int kColumn = 21;
  const std::string label = " Folder: ";
  // 80 - 21 - 9 leaves 50 characters. A folder of 60 is shown as "..." and its last 47, and the
  // line ends in column 79.
  const std::size_t room = plat::kCols - kColumn - label.size();
  if (folder.size() > room) folder = "..." + folder.substr(folder.size() - (room - 3));
  Scr().GotoXY(kColumn, 17);
  WriteStyledLocal(label + folder);
}

}  // namespace

void WaitForKey() {
  if (plat::Pc().ReadKey() == 0) plat::Pc().ReadKey();
}

void DrawTitleScreen(const std::string& folder) {
  plat::Screen& s = Scr();
  s.Window(1, 1, plat::kCols, plat::kRows);
  s.TextBackground(0);
  s.TextColor(7);
  s.ClrScr();
  RandomRule(1);
  FillRun(2, 1, 1, plat::kCols, ' ', MakeAttr(7, 1));
  RandomRule(3);
  DrawLogo();
  s.GotoXY(21, 16);
  WriteStyledLocal(" " + ProgramName + "; Configuration Utility " + ProgramVersion + " ");
  // Converted before ShowFolder cuts it: the room is counted in bytes, which match columns in
  // CP437 but not in UTF-8.
  if (!folder.empty()) ShowFolder(Utf8ShownAsCp437(folder));
  // The closing edge goes on row 24, since HelpLine clears and rewrites row 25.
  FillRun(24, 1, 1, plat::kCols, 0xDF, 1);
}

void ShowProgramInfo() {
  plat::Screen& s = Scr();
  s.Window(1, 1, plat::kCols, plat::kRows);
  BoxShadow(10, 16, 14, 60);
  HalfBlockBox(10, 16, 14, 60, 1, 15, true);
  // The inside of the box is 58 columns by 12 rows, which matches the 12 lines and the rule's
  // length. A line too long for it would wrap onto the next row.
  s.Window(17, 11, 74, 22);
  s.TextBackground(0);
  const std::array<std::string, 12> lines{
      std::string(12, ' ') + ProgramName + " v" + ProgramVersion + " Program Information",
      "",  // the rule
      "  Release " + ProgramVersion + " of the configuration utility",
      "",
      "  A note to all users door: callers leave a short note",
      "  that every later caller sees, signed with an alias",
      "  and a mood.",
      "",
      "  Written by " + ProgramAuthor + ".",
      "  Questions and reports go to the sysop of this board.",
      "",
      "               Press any key to return to the menu",
  };
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    s.GotoXY(1, i + 1);
    if (i == 1) {
      FillRun(2, 1, 1, 58, kRuleChar, 1);
      continue;
    }
    WriteStyledLocal(lines[i]);
  }
  // Later drawing counts from the screen's corner again, not from the box's inside.
  s.Window(1, 1, plat::kCols, plat::kRows);
  HideCursor();
  WaitForKey();
}

void ExitMessage() {
  plat::Screen& s = Scr();
  s.Window(1, 1, plat::kCols, plat::kRows);
  s.TextBackground(0);
  s.TextColor(7);
  s.ClrScr();
  s.WriteLn();
  WriteStyledLocal("Thank you for using " + ProgramName + " v" + ProgramVersion +
                   " Sysop Configuration Utility");
  s.WriteLn();
  WriteStyledLocal(ProgramName + " is written and kept by " + ProgramAuthor + ".");
  s.WriteLn();
  SetBlink(true);
  throw plat::ProgramExit{0};
}

}  // namespace brimset
