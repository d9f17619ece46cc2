#include "door/title_screen.h"

#include <array>

#include "common/common_unit.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "door/caller_keys.h"
#include "door/door_text.h"
#include "door/status_bar.h"
#include "driver/driver.h"

namespace door {

using driver::DisplayText;

using common::CentreText;
using common::ProgramName;
using common::ProgramVersion;
using common::PutLine;
using common::PutText;
using common::SetColour;
using common::WriteStyled;

namespace {

// The logo, drawn with '#' for a full block, '_' for a lower half block and '^' for an upper
// half block. The B's top and middle bars reach one column further left than its stem, and the
// last row is a drop shadow one column to the right, so the rows start at columns 14, 15, 15,
// 14, 15, 15 and 16.
constexpr std::array<const char*, 7> kLogo = {
    "_______  ______ ______  __    __  __      _______ ________ ",
    " ##   ## ##   ##   ##    ###__###  ##      ##         ##   ",
    " ##___#^ ##___#^   ##    ## ^^ ##  ##      ##___      ##   ",
    "_##^^^#_ ##^^#_    ##    ##    ##  ##      ##^^^      ##   ",
    " ##   ## ##  ^#_   ##    ##    ##  ##      ##         ##   ",
    " ######^ ##   ## ######  ##    ##  ####### #######    ##   ",
    "  ^^^^^^^ ^^   ^^ ^^^^^^  ^^    ^^  ^^^^^^^ ^^^^^^^    ^^  ",
};
constexpr int kLogoCol = 14;

// Block colour and half-block colour of each row: white at the top, through light cyan and
// light blue, to a blue shadow.
struct RowColours {
  uint8_t block, half;
};
constexpr std::array<RowColours, 7> kLogoColours = {{
    {15, 15},
    {11, 15},
    {11, 15},
    {9, 11},
    {9, 11},
    {9, 11},
    {1, 1},
}};

void WriteLogoRow(const char* row, RowColours colours) {
  std::string text = std::string(kLogoCol - 1, ' ');
  std::string art = row;
  while (!art.empty() && art.back() == ' ') art.pop_back();
  int current = -1;
  for (char c : art) {
    char glyph = c == '#' ? '\xDB' : c == '_' ? '\xDC' : c == '^' ? '\xDF' : ' ';
    int colour = c == '#' ? colours.block : c == ' ' ? current : colours.half;
    if (colour != current && colour >= 0) {
      PutText(text);
      text.clear();
      SetColour(static_cast<uint8_t>(colour));
      current = colour;
    }
    text += glyph;
  }
  PutLine(text);
}

void WriteCentred(const std::string& text) {
  WriteStyled(CentreText(text), 255);
  PutLine("");
}

}  // namespace

void ShowTitleScreen() {
  ClearWithStatusBar();
  DisplayText("", 2);
  SetColour(8);
  PutText(LineChars(79));
  DisplayText("", 2);
  for (std::size_t row = 0; row < kLogo.size(); ++row) WriteLogoRow(kLogo[row], kLogoColours[row]);
  PutLine("");
  WriteCentred(ProgramName + " v" + ProgramVersion);
  WriteCentred("A note to all users: read the last one, leave the next.");
  WriteCentred("Written for the sysops of today's boards, and their callers.");
  PutLine("");
  SetColour(8);
  PutText(LineChars(79));
  DisplayText("", 2);
  WriteStyled("                           Press ", 255);
  SetColour(9);
  PutText("[");
  SetColour(11);
  PutText("Enter");
  SetColour(9);
  PutText("]");
  WriteStyled(" To Continue: ", 255);
  WaitForEnter();
}

}  // namespace door
