/*
 * Writes the configuration as Name=Value lines and applies one such line back to it. Both
 * directions are driven by kFields, whose rows give a name, a kind and, where the kind needs it,
 * the member that holds the value. ValueText and SetValue switch on the kind, one to print and one
 * to check and store, so a change to a value's form has to be made in both. SetConfigText runs
 * SetValue on a copy and takes the copy over only when the value was accepted.
 */
#include "cfgutil/config_text.h"

#include <array>
#include <cstdint>

#include "cfgutil/config_fields.h"
#include "cfgutil/script_text.h"
#include "common/string_utils.h"
#include "platform/dos/dos.h"

namespace brimset {

using formats::ConfigRecord;
using formats::LineTypeDouble;
using formats::LineTypeSingle;

using common::UpperCase;

namespace {

enum class Kind {
  kText,        // as typed, at most `width` characters
  kFileName,    // the same, upper-cased
  kSymbol,      // one character
  kToggle,      // YES or NO
  kMode,        // SINGLE or MULTI
  kColour,      // a foreground colour, by name
  kBackground,  // a background colour: the eight dark ones, "DarkGray" standing for black
  kLineType,    // Double or Single
  kSecurity,    // 0 to 65535
  kMsgLength,   // 1 to 15
};

// A kText or kFileName row needs text and width, and a toggle, mode or colour row needs byte,
// because the pointers are followed without a test for null. StrikeSymbol, LineType and
// SysopSecurity have neither: their kinds name the member directly.
struct Field {
  const char* name;
  Kind kind;
  std::string ConfigRecord::*text = nullptr;
  uint8_t ConfigRecord::*byte = nullptr;
  int width = 0;  // of a text's field editor
};

constexpr int kLongWidth = 58, kShortWidth = 10;

using C = ConfigRecord;
// The order here is the order of the output. The size must equal the number of rows: one too large
// leaves a last row with a null name, from which ConfigAsText would build a string.
const std::array<Field, 33> kFields{{
    {"StrikeSymbol", Kind::kSymbol},
    {"BbsName", Kind::kText, &C::BbsName, nullptr, kLongWidth},
    {"SysopName", Kind::kText, &C::SysopName, nullptr, kLongWidth},
    {"BulletinFile", Kind::kFileName, &C::BulletinFile, nullptr, kLongWidth},
    {"DatabaseFile", Kind::kFileName, &C::DatabaseFile, nullptr, kLongWidth},
    {"CrString", Kind::kText, &C::CrString, nullptr, kShortWidth},
    {"NoAbortString", Kind::kText, &C::NoAbortString, nullptr, kShortWidth},
    {"DelayString", Kind::kText, &C::DelayString, nullptr, kShortWidth},
    {"HeaderText", Kind::kText, &C::HeaderText, nullptr, kLongWidth},
    {"PickAlias", Kind::kToggle, nullptr, &C::PickAlias},
    {"GetRaAlias", Kind::kToggle, nullptr, &C::GetRaAlias},
    {"DefinedEmotion", Kind::kToggle, nullptr, &C::DefinedEmotion},
    {"PipeCodes", Kind::kToggle, nullptr, &C::PipeCodes},
    {"NoteCensoring", Kind::kToggle, nullptr, &C::NoteCensoring},
    {"RandomExpressions", Kind::kToggle, nullptr, &C::RandomExpressions},
    {"AllowDisconnect", Kind::kToggle, nullptr, &C::AllowDisconnect},
    {"CheckAlias", Kind::kToggle, nullptr, &C::CheckAlias},
    {"CtrlCodesAllowed", Kind::kToggle, nullptr, &C::CtrlCodesAllowed},
    {"UseEnterPrompt", Kind::kToggle, nullptr, &C::UseEnterPrompt},
    {"ScreenClears", Kind::kToggle, nullptr, &C::ScreenClears},
    {"ColorLinesDark", Kind::kColour, nullptr, &C::ColorLinesDark},
    {"ColorLinesLight", Kind::kColour, nullptr, &C::ColorLinesLight},
    {"ColorHeaderText", Kind::kColour, nullptr, &C::ColorHeaderText},
    {"ColorHeaderBackground", Kind::kBackground, nullptr, &C::ColorHeaderBackground},
    {"ColorMessageText", Kind::kColour, nullptr, &C::ColorMessageText},
    {"ColorUserName", Kind::kColour, nullptr, &C::ColorUserName},
    {"ColorClock", Kind::kColour, nullptr, &C::ColorClock},
    {"ColorDate", Kind::kColour, nullptr, &C::ColorDate},
    {"ColorBlocks", Kind::kColour, nullptr, &C::ColorBlocks},
    {"LineType", Kind::kLineType},
    {"SysopSecurity", Kind::kSecurity},
    {"MaxMsgLength", Kind::kMsgLength, nullptr, &C::MaxMsgLength},
    {"BulletinMode", Kind::kMode, nullptr, &C::BulletinMode},
}};

constexpr int kBlackAsDarkGray = 8;  // the picker's item for a black header background

bool Same(const std::string& a, const char* b) { return plat::SameIgnoringCase(a, b); }

// The picker's name of a colour value; none for a value it has no item for.
std::optional<std::string> ColourName(Kind kind, uint8_t value) {
  const int count = kind == Kind::kBackground ? 8 : 15;
  // A header background of 0 becomes item 8 and reads DarkGray; a foreground of 0 stays 0, has no
  // item and is turned away below, before it could index the names at -1.
  int item = kind == Kind::kBackground && value == 0 ? kBlackAsDarkGray : value;
  if (item < 1 || item > count) return std::nullopt;
  return kColourNames[item - 1];
}

// Modes and colours that have no word are printed as numbers, a mode of 3 as 3 and a colour of 20
// as 20, so an odd value in the record stays visible. Any nonzero toggle prints YES.
std::string ValueText(const ConfigRecord& config, const Field& f) {
  switch (f.kind) {
    case Kind::kText:
    case Kind::kFileName: return Cp437AsUtf8(config.*f.text);
    case Kind::kSymbol: return Cp437AsUtf8(std::string(1, config.StrikeSymbol));
    case Kind::kToggle: return config.*f.byte != 0 ? "YES" : "NO";
    case Kind::kMode: {
      const uint8_t mode = config.*f.byte;
      return mode == 1 ? "SINGLE" : mode == 2 ? "MULTI" : std::to_string(mode);
    }
    case Kind::kColour:
    case Kind::kBackground: {
      const uint8_t value = config.*f.byte;
      return ColourName(f.kind, value).value_or(std::to_string(value));
    }
    case Kind::kLineType: return config.LineTypeIsDouble() ? "Double" : "Single";
    case Kind::kSecurity: return std::to_string(config.SysopSecurity);
    case Kind::kMsgLength: return std::to_string(config.MaxMsgLength);
  }
  return "";
}

// A number typed as into the field editor, when it lies from low to high.
std::optional<int64_t> NumberIn(const std::string& text, int64_t low, int64_t high) {
  // Unlike the field editors, which bring 70000 down to 65535, this refuses a number out of range.
  // The limits are tested on the 64-bit value, so the callers' casts to 16 or 8 bits lose nothing.
  std::optional<int64_t> n = ReadWholeNumber(text);
  if (!n || *n < low || *n > high) return std::nullopt;
  return n;
}

// Uses the same 8 or 15 names that SetValue accepts, so the refusal offers just what would be
// taken.
std::string ColourList(Kind kind) {
  std::string list;
  const int count = kind == Kind::kBackground ? 8 : 15;
  for (int i = 0; i < count; ++i) list += std::string(i ? ", " : "") + kColourNames[i];
  return list;
}

// Sets the field from its value's text; the reason, after the setting's "Name=Value: ", when
// the field does not take it.
std::optional<std::string> SetValue(ConfigRecord& config, const Field& f,
                                    const std::string& value) {
  switch (f.kind) {
    case Kind::kText:
    case Kind::kFileName:
    case Kind::kSymbol: {
      // Lengths are counted after the conversion, in the single bytes the record stores: ☺ is
      // three bytes in UTF-8 but one here, and so fits StrikeSymbol.
      std::optional<std::string> text = Utf8AsCp437(value);
      if (!text) return "holds a character that code page 437 does not have";
      if (f.kind == Kind::kSymbol) {
        if (text->size() != 1) return "one character, please";
        config.StrikeSymbol = (*text)[0];
        return std::nullopt;
      }
      std::string& field = config.*f.text;
      // A field the file holds longer than its editor shows may stay as it is.
      if (text->size() > static_cast<std::size_t>(f.width) && *text != field)
        return "longer than the " + std::to_string(f.width) + " characters the field takes";
      // Upper-casing comes after the length test, so an over-long file name has to match the
      // stored one letter for letter to be let through.
      field = f.kind == Kind::kFileName ? UpperCase(*text) : *text;
      return std::nullopt;
    }
    case Kind::kToggle:
      if (Same(value, "YES")) config.*f.byte = 1;
      else if (Same(value, "NO")) config.*f.byte = 0;
      else return "YES or NO, please";
      return std::nullopt;
    case Kind::kMode:
      if (Same(value, "SINGLE")) config.*f.byte = 1;
      else if (Same(value, "MULTI")) config.*f.byte = 2;
      else return "SINGLE or MULTI, please";
      return std::nullopt;
    case Kind::kColour:
    case Kind::kBackground: {
      const int count = f.kind == Kind::kBackground ? 8 : 15;
      // The item number is the stored colour, except for the header background's last item:
      // DarkGray is stored as 0 there but as 8 in the other colour fields.
      for (int item = 1; item <= count; ++item) {
        if (!Same(value, kColourNames[item - 1])) continue;
        config.*f.byte = static_cast<uint8_t>(
            f.kind == Kind::kBackground && item == kBlackAsDarkGray ? 0 : item);
        return std::nullopt;
      }
      return "no such colour here; one of " + ColourList(f.kind);
    }
    // Either word replaces the whole border set, so a record with mixed border characters becomes
    // uniform.
    case Kind::kLineType:
      if (Same(value, "Double")) config.LineType = std::string(LineTypeDouble);
      else if (Same(value, "Single")) config.LineType = std::string(LineTypeSingle);
      else return "Double or Single, please";
      return std::nullopt;
    case Kind::kSecurity: {
      std::optional<int64_t> n = NumberIn(value, 0, 65535);
      if (!n) return "not a number from 0 to 65535";
      config.SysopSecurity = static_cast<uint16_t>(*n);
      return std::nullopt;
    }
    case Kind::kMsgLength: {
      std::optional<int64_t> n = NumberIn(value, 1, 15);
      if (!n) return "not a number from 1 to 15";
      config.MaxMsgLength = static_cast<uint8_t>(*n);
      return std::nullopt;
    }
  }
  return "cannot be set";
}

}  // namespace

std::vector<std::string> ConfigAsText(const ConfigRecord& config) {
  std::vector<std::string> lines;
  for (const Field& f : kFields) lines.push_back(std::string(f.name) + "=" + ValueText(config, f));
  return lines;
}

std::optional<std::string> SetConfigText(ConfigRecord& config, const std::string& setting) {
  // Only the first equals sign separates, so HeaderText=a=b gives the value a=b. Nothing is
  // trimmed: a blank before the sign becomes part of the name, which then matches no field.
  const std::size_t equals = setting.find('=');
  if (equals == std::string::npos) return setting + ": not Name=Value";
  const std::string name = setting.substr(0, equals);
  for (const Field& f : kFields) {
    if (!Same(name, f.name)) continue;
    // SetValue works on a copy so that config stays untouched when it refuses. The reason follows
    // the setting as it was given: "MaxMsgLength=20: not a number from 1 to 15".
    ConfigRecord changed = config;
    if (std::optional<std::string> why = SetValue(changed, f, setting.substr(equals + 1)))
      return setting + ": " + *why;
    config = changed;
    return std::nullopt;
  }
  return setting + ": " + name + " is no field of the configuration";
}

}  // namespace brimset
