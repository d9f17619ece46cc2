/*
 * Checks the text form of the configuration record in both directions: ConfigAsText turns a record
 * into Name=Value lines, and SetConfigText applies one such line to a record, giving nullopt when
 * it is taken and a refusal message otherwise. The cases start from the record Defaults() builds,
 * and EveryFieldChanged() supplies one that is compared with the shared list kEverySettingChanged
 * and then fed back line by line. Later cases cover accepted spellings, refusals with their exact
 * wording, and field values outside what the editors offer.
 */
#include "cfgutil/config_text.h"

#include <gtest/gtest.h>

#include <functional>

#include "formats/config_record.h"
#include "support/every_setting.h"

namespace brimset {

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::DefaultConfigRecord;
using formats::LineTypeDouble;
using formats::LineTypeSingle;

namespace {

// Builds a new record from the same three arguments on each call, so one case cannot leak changes
// into the next and two calls can be compared with each other.
ConfigRecord Defaults() { return DefaultConfigRecord("Brimlet", "0.60", "Author"); }

// Turns the whole record into one string, so a comparison also notices a change in bytes that the
// text form might not show.
std::string Bytes(const ConfigRecord& c) {
  ConfigBytes b = c.ToBytes();
  return std::string(b.begin(), b.end());
}

// Every field changed away from its default, as far as the field editors could: the record
// that kEverySettingChanged describes.
ConfigRecord EveryFieldChanged() {
  ConfigRecord c = Defaults();
  c.StrikeSymbol = '\xB1';
  c.BbsName = "Caf\x82 \xAB BBS";  // "Café ½ BBS"
  c.SysopName = "Sue Sysop";
  c.BulletinFile = "/SRV/BBS/TEXT/NEWS";
  c.DatabaseFile = "NOTES.DAT";
  // Control codes on purpose: the text form has to carry a carriage return within a single setting
  // and bring it back unchanged.
  c.CrString = "\x01\x0D";
  c.NoAbortString = "";
  c.DelayString = "\x17\x17";
  c.HeaderText = std::string(58, 'h');
  // Pointers to members let one loop flip all the yes/no fields. A zero becomes 1 and a non-zero
  // value becomes 0, so each flag differs from its default whichever way that default stands.
  for (uint8_t ConfigRecord::*t :
       {&ConfigRecord::PickAlias, &ConfigRecord::GetRaAlias, &ConfigRecord::DefinedEmotion,
        &ConfigRecord::PipeCodes, &ConfigRecord::NoteCensoring, &ConfigRecord::RandomExpressions,
        &ConfigRecord::AllowDisconnect, &ConfigRecord::CheckAlias, &ConfigRecord::CtrlCodesAllowed,
        &ConfigRecord::UseEnterPrompt, &ConfigRecord::ScreenClears})
    c.*t = c.*t ? 0 : 1;
  c.ColorLinesDark = 2;
  c.ColorLinesLight = 10;
  c.ColorHeaderText = 15;
  c.ColorHeaderBackground = 0;  // black, offered as "DarkGray"
  c.ColorMessageText = 3;
  c.ColorUserName = 13;
  c.ColorClock = 4;
  c.ColorDate = 5;
  c.ColorBlocks = 8;
  c.LineType = std::string(LineTypeDouble);
  c.SysopSecurity = 100;
  c.MaxMsgLength = 15;
  c.BulletinMode = 2;
  return c;
}

TEST(ConfigTextTest, ShowsEveryFieldInTheEditorsForms) {
  const std::vector<std::string> lines = ConfigAsText(EveryFieldChanged());
  // Compares whole lists, so the order and number of the lines count as well as their text. A
  // change to EveryFieldChanged() needs the matching change in kEverySettingChanged.
  EXPECT_EQ(lines, kEverySettingChanged);
}

// What --show prints, --set takes back: every field, onto a record that differs in all of them.
TEST(ConfigTextTest, EveryFieldRoundTrips) {
  const ConfigRecord changed = EveryFieldChanged();
  ConfigRecord config = Defaults();
  for (const std::string& line : ConfigAsText(changed))
    EXPECT_EQ(SetConfigText(config, line), std::nullopt) << line;
  // The byte comparison is the stricter one: the text comparison after it could not notice a field
  // that ConfigAsText leaves out.
  EXPECT_EQ(Bytes(config), Bytes(changed));
  EXPECT_EQ(ConfigAsText(config), ConfigAsText(changed));
}

// Names and keywords match in either case, and only the first '=' separates name from value, so
// "BbsName=a=b" stores "a=b". File names are stored in upper case. A control code may be given raw
// or as its code page 437 glyph: both the byte 1 and "☺" store 1. Numbers may be hexadecimal after
// a '$', so $FF is 255. As a background, DarkGray stores 0, not the text colour's 8.
TEST(ConfigTextTest, SettingsAreTakenAsTheFieldEditorsTakeThem) {
  struct Case {
    std::string setting;
    // Checks only the field the setting names; the remaining fields are not looked at here.
    std::function<bool(const ConfigRecord&)> holds;
  };
  const Case cases[] = {
      {"bbsname=My BBS", [](const ConfigRecord& c) { return c.BbsName == "My BBS"; }},
      {"BbsName=" + std::string(58, 'x'),
       [](const ConfigRecord& c) { return c.BbsName == std::string(58, 'x'); }},
      {"BbsName=", [](const ConfigRecord& c) { return c.BbsName.empty(); }},
      {"BbsName=a=b", [](const ConfigRecord& c) { return c.BbsName == "a=b"; }},
      {"BulletinFile=/srv/news",
       [](const ConfigRecord& c) { return c.BulletinFile == "/SRV/NEWS"; }},
      {"CrString=\x01", [](const ConfigRecord& c) { return c.CrString == "\x01"; }},
      {"CrString=☺", [](const ConfigRecord& c) { return c.CrString == "\x01"; }},
      {"StrikeSymbol=#", [](const ConfigRecord& c) { return c.StrikeSymbol == '#'; }},
      {"PickAlias=no", [](const ConfigRecord& c) { return c.PickAlias == 0; }},
      {"GetRaAlias=Yes", [](const ConfigRecord& c) { return c.GetRaAlias == 1; }},
      {"BulletinMode=multi", [](const ConfigRecord& c) { return c.BulletinMode == 2; }},
      {"ColorClock=lightred", [](const ConfigRecord& c) { return c.ColorClock == 12; }},
      {"ColorHeaderBackground=DarkGray",
       [](const ConfigRecord& c) { return c.ColorHeaderBackground == 0; }},
      {"ColorHeaderBackground=Brown",
       [](const ConfigRecord& c) { return c.ColorHeaderBackground == 6; }},
      {"LineType=single", [](const ConfigRecord& c) { return c.LineType == LineTypeSingle; }},
      {"SysopSecurity=65535", [](const ConfigRecord& c) { return c.SysopSecurity == 65535; }},
      {"SysopSecurity=0", [](const ConfigRecord& c) { return c.SysopSecurity == 0; }},
      {"SysopSecurity=$FF", [](const ConfigRecord& c) { return c.SysopSecurity == 255; }},
      {"MaxMsgLength=1", [](const ConfigRecord& c) { return c.MaxMsgLength == 1; }},
  };
  for (const Case& c : cases) {
    ConfigRecord config = Defaults();
    EXPECT_EQ(SetConfigText(config, c.setting), std::nullopt) << c.setting;
    EXPECT_TRUE(c.holds(config)) << c.setting;
  }
}

// A refusal repeats the setting exactly as given, then a colon and the reason. Numbers are tried
// just outside both ends of their range, and a trailing blank is not trimmed. Fields that have
// names for their values refuse the stored number, so "ColorClock=7" and "PickAlias=1" fail. The
// lone byte C3 is an incomplete UTF-8 sequence and gets the same message as the euro sign, which
// code page 437 lacks.
TEST(ConfigTextTest, RefusedSettingsNameThemselvesAndChangeNothing) {
  struct Case {
    std::string setting, refusal;
  };
  const Case cases[] = {
      {"MaxMsgLength=0", "MaxMsgLength=0: not a number from 1 to 15"},
      {"MaxMsgLength=16", "MaxMsgLength=16: not a number from 1 to 15"},
      {"SysopSecurity=65536", "SysopSecurity=65536: not a number from 0 to 65535"},
      {"SysopSecurity=-1", "SysopSecurity=-1: not a number from 0 to 65535"},
      {"SysopSecurity=12 ", "SysopSecurity=12 : not a number from 0 to 65535"},
      {"SysopSecurity=", "SysopSecurity=: not a number from 0 to 65535"},
      {"ColorClock=Pink",
       "ColorClock=Pink: no such colour here; one of Blue, Green, Cyan, Red, Magenta, Brown, "
       "LightGray, DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, "
       "White"},
      {"ColorHeaderBackground=Yellow",
       "ColorHeaderBackground=Yellow: no such colour here; one of Blue, Green, Cyan, Red, "
       "Magenta, Brown, LightGray, DarkGray"},
      {"ColorClock=7",
       "ColorClock=7: no such colour here; one of Blue, Green, Cyan, Red, "
       "Magenta, Brown, LightGray, DarkGray, LightBlue, LightGreen, LightCyan, "
       "LightRed, LightMagenta, Yellow, White"},
      {"PickAlias=1", "PickAlias=1: YES or NO, please"},
      {"BulletinMode=2", "BulletinMode=2: SINGLE or MULTI, please"},
      {"LineType=Thick", "LineType=Thick: Double or Single, please"},
      {"StrikeSymbol=", "StrikeSymbol=: one character, please"},
      {"StrikeSymbol=**", "StrikeSymbol=**: one character, please"},
      {"BbsName=" + std::string(59, 'x'),
       "BbsName=" + std::string(59, 'x') + ": longer than the 58 characters the field takes"},
      {"CrString=12345678901",
       "CrString=12345678901: longer than the 10 characters the field takes"},
      {"BbsName=€uro", "BbsName=€uro: holds a character that code page 437 does not have"},
      {"BbsName=\xC3", "BbsName=\xC3: holds a character that code page 437 does not have"},
      {"Frobnicate=1", "Frobnicate=1: Frobnicate is no field of the configuration"},
      {"FileBanner=x", "FileBanner=x: FileBanner is no field of the configuration"},
      {"BbsName", "BbsName: not Name=Value"},
  };
  for (const Case& c : cases) {
    ConfigRecord config = Defaults();
    EXPECT_EQ(SetConfigText(config, c.setting), c.refusal);
    // A refused setting must not leave a partly changed record behind, so the whole record is
    // compared with new defaults.
    EXPECT_EQ(Bytes(config), Bytes(Defaults())) << c.setting;
  }
}

// A field the file holds longer than its editor takes (made elsewhere) may be given back as it
// is, so that what --show printed is always taken; it cannot be made longer still.
TEST(ConfigTextTest, AValueLongerThanItsFieldMayStay) {
  ConfigRecord config = Defaults();
  config.BulletinFile = std::string(60, 'N');
  EXPECT_EQ(SetConfigText(config, "BulletinFile=" + std::string(60, 'N')), std::nullopt);
  // 59 characters are fewer than the 60 stored, yet still refused: the exception covers giving
  // back the same value, not any value up to the stored length.
  EXPECT_NE(SetConfigText(config, "BulletinFile=" + std::string(59, 'M')), std::nullopt);
  EXPECT_EQ(config.BulletinFile, std::string(60, 'N'));
}

// Values a damaged file may hold are shown as they are, never as another valid one.
TEST(ConfigTextTest, ValuesWithoutANameAreShownAsNumbers) {
  ConfigRecord config = Defaults();
  // Text colours are named from Blue, 1, upwards, so 0 has no name. Backgrounds have names only up
  // to DarkGray, which stands for 0 there, so 9 has none either.
  config.ColorClock = 0;
  config.ColorHeaderBackground = 9;
  config.BulletinMode = 7;
  config.PickAlias = 5;
  const std::vector<std::string> lines = ConfigAsText(config);
  // Looks for a complete line, so "ColorClock=0" would not be satisfied by a longer line that
  // merely begins that way.
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("ColorClock=0"));
  EXPECT_TRUE(has("ColorHeaderBackground=9"));
  EXPECT_TRUE(has("BulletinMode=7"));
  // Yes/no fields are the exception to the number form: a non-zero value such as 5 reads as YES.
  EXPECT_TRUE(has("PickAlias=YES"));
}

}  // namespace

}  // namespace brimset
