#include "cfgutil/config_fields.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "cfgutil/field_editor.h"
#include "cfgutil/toolkit.h"
#include "common/string_utils.h"
#include "platform/platform.h"

namespace brimset {

using formats::ConfigRecord;
using formats::LineTypeDouble;
using formats::LineTypeSingle;

using common::IntToStr;
using common::UpperCase;

const std::array<ColourEntry, kColourEntries> kColourEntryTable{{
    {"Lines (Dark)", &ConfigRecord::ColorLinesDark},
    {"Lines (Light)", &ConfigRecord::ColorLinesLight},
    {"Header Text", &ConfigRecord::ColorHeaderText},
    {"Header Background", &ConfigRecord::ColorHeaderBackground},
    {"Message Text", &ConfigRecord::ColorMessageText},
    {"Username/Alias", &ConfigRecord::ColorUserName},
    {"Clock", &ConfigRecord::ColorClock},
    {"Date", &ConfigRecord::ColorDate},
    {"Blocks", &ConfigRecord::ColorBlocks},
}};

const std::array<const char*, 15> kColourNames{
    "Blue",      "Green",     "Cyan",         "Red",       "Magenta",
    "Brown",     "LightGray", "DarkGray",     "LightBlue", "LightGreen",
    "LightCyan", "LightRed",  "LightMagenta", "Yellow",    "White"};

namespace {

plat::Screen& Scr() { return plat::Pc().screen(); }

constexpr std::size_t kFileNameMax = 60;

// The small box at row 3 for a number or the symbol, with its shadow: the field's fill shown
// after the leading blanks in light cyan on blue, and the cursor left at the field's start.
void SmallFieldBox(int left, int boxWidth, int leadBlanks, int fieldWidth) {
  plat::Screen& s = Scr();
  BoxShadow(3, left, 3, boxWidth);
  HalfBlockBox(3, left, 3, boxWidth, 1, 15, true);
  s.GotoXY(left + 1, 4);
  s.TextColor(11);
  s.TextBackground(1);
  s.Write(std::string(leadBlanks, ' '));
  int x = s.WhereX(), y = s.WhereY();
  s.Write(std::string(fieldWidth, static_cast<char>(kFieldFill)));
  s.GotoXY(x, y);
}

// Draws the small number box and edits the value's decimal text. Returns the number typed, or
// the old value when the field was emptied or Esc left it. Text that is not a number keeps the
// old value as well, and the field shows it again: a slip of the finger must not store 0 (a
// SysopSecurity of 0 gives every caller the sysop's prompts).
int64_t EditNumber(int leadBlanks, int width, unsigned current) {
  plat::Screen& s = Scr();
  SmallFieldBox(49, 9, leadBlanks, width);
  const int x = s.WhereX(), y = s.WhereY();
  const std::string old = IntToStr(static_cast<uint16_t>(current));
  std::string text = old;
  FieldEditor(text, kFieldFill, width, kFieldTextColour, kFieldFillColour);
  std::optional<int64_t> typed = text.empty() ? std::nullopt : ReadWholeNumber(text);
  if (!text.empty() && !typed) {
    s.GotoXY(x, y);
    s.TextBackground(1);
    s.TextColor(kFieldFillColour);
    s.Write(std::string(std::max<std::size_t>(width, text.size()), static_cast<char>(kFieldFill)));
    s.GotoXY(x, y);
    s.TextColor(kFieldTextColour);
    s.Write(old);
  }
  s.TextBackground(0);
  s.TextColor(11);
  return typed.value_or(current);
}

void EditText(std::string& field, const std::string& title, int leadBlanks, int width) {
  plat::Screen& s = Scr();
  PromptBox(title);
  s.WriteLn();
  s.Write(std::string(leadBlanks, ' '));
  s.TextColor(15);
  s.TextBackground(1);
  FieldEditor(field, kFieldFill, width, kFieldTextColour, kFieldFillColour);
}

}  // namespace

std::optional<int64_t> ReadWholeNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int digit;
    if (std::isdigit(c)) digit = c - '0';
    else if (base == 16 && std::isxdigit(c)) digit = std::toupper(c) - 'A' + 10;
    else return std::nullopt;
    value = std::min<int64_t>(value * base + digit, int64_t{1} << 40);
  }
  return negative ? -value : value;
}

void EditLongText(std::string& field, const std::string& title, bool fileName) {
  EditText(field, title, 1, 58);
  if (fileName) {
    field = UpperCase(field);
    if (field.size() > kFileNameMax) field.resize(kFileNameMax);
  }
}

void EditShortText(std::string& field, const std::string& title) { EditText(field, title, 23, 10); }

void EditSysopSecurity(uint16_t& value) {
  value = static_cast<uint16_t>(std::clamp<int64_t>(EditNumber(1, 5, value), 0, 65535));
}

void EditMaxMsgLength(uint8_t& value) {
  value = static_cast<uint8_t>(std::clamp<int64_t>(EditNumber(2, 3, value), 1, 15));
}

void EditStrikeSymbol(char& symbol) {
  SmallFieldBox(54, 5, 1, 1);
  std::string text(1, symbol);
  FieldEditor(text, kFieldFill, 1, kFieldTextColour, kFieldFillColour);
  if (!text.empty()) symbol = text[0];
  HelpLine(std::string(65, ' '));
}

void FlipToggle(uint8_t& toggle) { toggle = toggle == 0 ? 1 : 0; }

void SwitchBulletinMode(uint8_t& mode) {
  if (mode == 1) mode = 2;
  else if (mode == 2) mode = 1;
}

void ColourPicker(int entry, ConfigRecord& config) {
  if (entry < 1 || entry > kColourEntries) return;
  const ColourEntry& e = kColourEntryTable[entry - 1];
  const bool background = entry == kHeaderBackgroundEntry;
  const int count = background ? 8 : 15;
  plat::Screen& s = Scr();

  HelpLine(std::string("[") + e.label + "] Select color you wish to use with cursor keys");
  const int height = background ? 10 : 17;
  BoxShadow(5, 14, height, 19);
  HalfBlockBox(5, 14, height, 19, 1, 15, true);

  // The swatches: each number on its own colour. Bit 7 of the text colour gives the light
  // backgrounds 8 to 15 over the dark ones 0 to 7.
  s.Window(16, 6, 29, 6 + count - 1);
  s.TextBackground(0);
  s.ClrScr();
  for (int n = 1; n <= count; ++n) {
    s.GotoXY(1, n);
    if (n <= 7) {
      s.TextColor(15);
      s.TextBackground(n);
    } else if (n < 15) {
      s.TextColor(143);
      s.TextBackground(n - 8);
    } else {
      s.TextColor(135);
      s.TextBackground(7);
    }
    s.Write(n < 10 ? "0" + std::to_string(n) : std::to_string(n));
  }
  s.Window(1, 1, plat::kCols, plat::kRows);
  s.TextBackground(0);
  s.TextColor(15);

  MenuTable items(kColourNames.begin(), kColourNames.begin() + count);
  uint8_t& field = config.*e.field;
  int current = field;
  if (background && field == 0) current = 8;
  if (current < 1 || current > count) current = 1;  // a damaged value has no item of its own
  int result = PickList(current, items, count, 19, 6, 19, 12, 15, 0x9F);
  if (result == 0) return;
  field = static_cast<uint8_t>(background && result == 8 ? 0 : result);
}

void LineTypeSelector(std::string& lineType) {
  HelpLine("Select Message Border Type That Surrounds The Text");
  BoxShadow(4, 36, 4, 15);
  HalfBlockBox(4, 36, 4, 15, 1, 15, true);
  MenuTable items{std::string(9, '\xCD'), std::string(9, '\xC4')};
  int current = lineType.size() > 4 && lineType[4] == '\xCD' ? 1 : 2;
  int result = PickList(current, items, 2, 39, 5, 39, 9, 15, 0x9F);
  if (result == 1) lineType = std::string(LineTypeDouble);
  if (result == 2) lineType = std::string(LineTypeSingle);
}

}  // namespace brimset
