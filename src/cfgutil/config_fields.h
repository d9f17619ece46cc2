#pragma once
// The kinds of configuration field BrimSet edits, each drawn where the menus expect it and each
// changing only the in-memory value it is handed; nothing reaches Brimlet.Cfg before a save.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/config_record.h"

namespace brimset {

// A text field in a PromptBox with this title: 58 wide (long) or 10 wide (short). File names
// are upper-cased and cut to 60 characters afterwards, whether they were changed or not.
void EditLongText(std::string& field, const std::string& title, bool fileName);
void EditShortText(std::string& field, const std::string& title);

// A whole number as the sysop may type it: leading blanks, an optional sign, then decimal digits
// or "$" and hexadecimal digits, and nothing after them; anything else is not a number. The
// value is held wide enough that five nines stay 99999 until they are brought into range.
std::optional<int64_t> ReadWholeNumber(const std::string& text);

// Number fields in the small box at row 3: an empty entry, Esc, or text that does not read as a
// whole number keeps the value (the field then shows it again), and the result is brought into
// range (0 to 65535, 1 to 15).
void EditSysopSecurity(uint16_t& value);
void EditMaxMsgLength(uint8_t& value);

// The one-character field; an empty entry or Esc keeps the symbol. Clears the help line after.
void EditStrikeSymbol(char& symbol);

// 0 becomes 1, anything else 0.
void FlipToggle(uint8_t& toggle);
// 1 (SINGLE) becomes 2 (MULTI) and back; any other value stays.
void SwitchBulletinMode(uint8_t& mode);

// The nine colour entries of the Colors menu, in menu order.
struct ColourEntry {
  const char* label;
  uint8_t formats::ConfigRecord::*field;
};
inline constexpr int kColourEntries = 9;
inline constexpr int kHeaderBackgroundEntry = 4;
extern const std::array<ColourEntry, kColourEntries> kColourEntryTable;
// The colour names of the picker; item n is colour n.
extern const std::array<const char*, 15> kColourNames;

// The colour picker for entry 1 to 9 of the Colors menu, on that field of config. The header
// background offers only the eight dark colours and stores "DarkGray" as 0, black.
void ColourPicker(int entry, formats::ConfigRecord& config);

// Chooses between the double and the single border set.
void LineTypeSelector(std::string& lineType);

}  // namespace brimset
