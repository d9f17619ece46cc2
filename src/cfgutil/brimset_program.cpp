/*
 * Runs the full-screen setup menu that edits the configuration: a bar of six titles with a
 * pull-down under each. Run prepares the home directory, the screen and the configuration file,
 * then repeats MainPass, which draws the bar and keeps one pull-down open until the bar moves. A
 * chosen item travels by its position through Perform to an editor, so the item tables, the entry
 * tables and the switch cases must keep the same order. The editors are handed fields of the
 * shared Config, and the File menu's two save entries call Save.
 */
#include "cfgutil/brimset_program.h"

#include <array>

#include "cfgutil/config_fields.h"
#include "cfgutil/config_file.h"
#include "cfgutil/database_reader.h"
#include "cfgutil/locked_users_editor.h"
#include "cfgutil/setup_home.h"
#include "cfgutil/setup_refusals.h"
#include "cfgutil/title_screen.h"
#include "cfgutil/toolkit.h"
#include "common/common_unit.h"
#include "common/config.h"
#include "common/display_adapter.h"
#include "common/file_tests.h"
#include "common/styled_writer.h"
#include "platform/platform.h"

namespace brimset {

using formats::ConfigRecord;
using formats::DefaultConfigRecord;

using common::Config;
using common::FileExists;
using common::SetBlink;
using common::WriteStyledLocal;

namespace {

constexpr uint8_t kItemAttr = 15;
// Bit 7 is set here, which in text mode means either blinking or a bright background; Run turns
// blinking off so that it gives the bright one.
constexpr uint8_t kHighlightAttr = 0x9F;
constexpr uint8_t kBarAttr = 0x1F;

// Counted from 1 in the order of kBarTitlesText and kShapes; PullDownPass takes kShapes[title -
// 1].
enum Title { kFileTitle = 1, kPathsTitle, kTogglesTitle, kNamesTitle, kColorsTitle, kOtherTitle };

const MenuTable kBarTitlesText{"File", "Paths", "Toggles", "Names", "Colors", "Other"};

// Where each pull-down stands under its bar title.
struct PullDownShape {
  int top, left, height, width, itemColumn, highlightWidth;
};
// Each height is the number of items plus 2 for the frame, each item column is left + 2, and each
// width is the highlight + 4. Toggles has 12 items, so 14 rows, and 22 + 4 = 26 columns. A new
// item needs its row added here.
constexpr std::array<PullDownShape, kBarTitles> kShapes{{
    {3, 1, 8, 21, 3, 17},
    {3, 10, 4, 19, 12, 15},
    {3, 20, 14, 26, 22, 22},
    {3, 32, 4, 14, 34, 10},
    {3, 42, 12, 21, 44, 17},
    {3, 53, 10, 19, 55, 15},
}};

const MenuTable kFileItems{"Save & Exit",  "Save Without Exit", "Exit Without Save",
                           "Program Info", "Locked Users",      "Database Reader"};
const MenuTable kPathItems{"Bulletins File", "Database File"};
const MenuTable kNameItems{"BBS Name", "SysOp Name"};
const MenuTable kOtherItems{"C/R string",  "No Abort String", "Delay String",   "Line Type",
                            "Header Text", "SysOp Security",  "Max Msg Length", "Strike Symbol"};

// The text fields: their help line, box title and field.
enum class TextKind { kFileName, kLong, kShort };
// The pointer to member lets one EditText serve all these fields: it names the string inside
// Config to edit.
struct TextEntry {
  const char* help;
  const char* title;
  std::string ConfigRecord::*field;
  TextKind kind;
};
const std::array<TextEntry, 2> kPathEntries{{
    {"Enter filename of the bulletins files (Do NOT include extension!)", "Bulletin Filename",
     &ConfigRecord::BulletinFile, TextKind::kFileName},
    {"Enter filename of the message database file", "DataBase Filename",
     &ConfigRecord::DatabaseFile, TextKind::kFileName},
}};
const std::array<TextEntry, 2> kNameEntries{{
    {"Enter the name of your Bulletin Board System", "BBS Name", &ConfigRecord::BbsName,
     TextKind::kLong},
    {"Enter the SysOp's name", "SysOp Name", &ConfigRecord::SysopName, TextKind::kLong},
}};
const std::array<TextEntry, 3> kShortStringEntries{{
    {"Enter the string that the BBS will interpret as a \"WAIT FOR C/R\"", "C/R String",
     &ConfigRecord::CrString, TextKind::kShort},
    {"Enter the string that will make the BBS disallow screen aborts", "No-Abort String",
     &ConfigRecord::NoAbortString, TextKind::kShort},
    {"Enter the string that the BBS will interpret as a delay", "Delay String",
     &ConfigRecord::DelayString, TextKind::kShort},
}};
const TextEntry kHeaderTextEntry{
    "Enter a configurable SysOp header that will be added in the bulletin", "Title Header",
    &ConfigRecord::HeaderText, TextKind::kLong};

struct ToggleEntry {
  const char* label;
  uint8_t ConfigRecord::*field;
};
// Must equal the number of entries below: a spare slot would hold a null label, which PadTo cannot
// take as a string. The item after the last toggle, number 12, is Bulletin Mode.
constexpr int kToggleCount = 11;
const std::array<ToggleEntry, kToggleCount> kToggles{{
    {"Pick Alias", &ConfigRecord::PickAlias},
    {"Get RA Alias", &ConfigRecord::GetRaAlias},
    {"Defined Emotion", &ConfigRecord::DefinedEmotion},
    {"Pipe Codes", &ConfigRecord::PipeCodes},
    {"Note Censoring", &ConfigRecord::NoteCensoring},
    {"Random Expressions", &ConfigRecord::RandomExpressions},
    {"Allow Disconnect", &ConfigRecord::AllowDisconnect},
    {"Check Alias", &ConfigRecord::CheckAlias},
    {"Ctrl Codes Allowed", &ConfigRecord::CtrlCodesAllowed},
    {"Use \"ENTER\" Prompt", &ConfigRecord::UseEnterPrompt},
    {"Screen Clears", &ConfigRecord::ScreenClears},
}};

// Only ever lengthens: a text already at or over the width comes back whole, not cut.
std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Built anew on each pass of the pull-down, so a flipped toggle shows its new value at once. Every
// row comes to 22 characters, the highlight's width: 19 + 3 for a toggle, 16 + 6 for the mode. A
// mode other than 1 or 2 shows as blank.
MenuTable ToggleItems() {
  MenuTable items;
  for (const ToggleEntry& t : kToggles)
    items.push_back(PadTo(t.label, 19) + (Config.*t.field != 0 ? "YES" : "NO "));
  std::string mode = Config.BulletinMode == 1 ? "SINGLE" : Config.BulletinMode == 2 ? " MULTI" : "";
  items.push_back(PadTo("Bulletin Mode", 16) + mode);
  return items;
}

MenuTable ColourItems() {
  MenuTable items;
  for (const ColourEntry& e : kColourEntryTable) items.push_back(e.label);
  // Stands after the last colour, so Perform knows it as any item above kColourEntries.
  items.push_back("Default Settings");
  return items;
}

MenuTable OtherItems() {
  MenuTable items;
  for (const std::string& label : kOtherItems) items.push_back(PadTo(label, 16));
  return items;
}

class BrimSet {
 public:
  void Run(const std::optional<std::string>& homeOption) {
    UseSetupHome(homeOption);
    InitToolkit();
    SetBlink(false);
    RefuseMissingHome();
    // With no configuration file yet, the terminal is required before Create, so a refused start
    // does not leave a new file behind. The call after this block covers the case where the file
    // was there already.
    if (!file_.OpenExisting()) {
      RequireTerminal();
      file_.Create();
    }
    RequireTerminal();
    DrawTitleScreen(SetupHomeShown());
    // MainPass begins by restoring the stash, so the title screen has to be saved before the first
    // pass.
    SaveScreenStash();
    SetCurrentBarTitle(kFileTitle);
    for (;;) MainPass();
  }

 private:
  void MainPass() {
    plat::Screen& s = plat::Pc().screen();
    RestoreScreenStash();
    s.Window(1, 1, plat::kCols, plat::kRows);
    // A newly opened pull-down starts at its first item; within one pull-down item_ is kept, so
    // the highlight comes back to the entry just used.
    item_ = 1;
    HelpLine(std::string(77, ' '));
    HideCursor();
    MenuBar(CurrentBarTitle(), kBarTitlesText, kBarTitles, plat::kCols, 1, 2, kBarAttr,
            kHighlightAttr);
    // Saved again now that the bar is drawn, so each restore in PullDownPass brings back the bar
    // without any pull-down or prompt box.
    SaveScreenStash();
    const int title = CurrentBarTitle();
    while (PullDownPass(title)) {
    }
  }

  // One pass of the open pull-down; false once Left or Right has moved the bar.
  bool PullDownPass(int title) {
    // The toggles box is drawn over itself in the same place, so it does without the restore
    // between flips.
    if (title != kTogglesTitle) RestoreScreenStash();
    // A text field's prompt box leaves its inside as the window; the pull-down stands in
    // screen coordinates.
    plat::Pc().screen().Window(1, 1, plat::kCols, plat::kRows);
    MenuTable items = Items(title);
    const PullDownShape& p = kShapes[title - 1];
    BoxShadow(p.top, p.left, p.height, p.width);
    HalfBlockBox(p.top, p.left, p.height, p.width, 1, kItemAttr, true);
    HideCursor();
    item_ = PullDown(item_, items, static_cast<int>(items.size()), p.itemColumn, p.top + 1,
                     p.itemColumn, p.highlightWidth, kItemAttr, kHighlightAttr);
    // Tested before Perform, whose tables are indexed with item - 1 and have no entry for 0.
    if (item_ == 0) return false;
    if (title != kFileTitle && title != kTogglesTitle) ShowCursor();
    Perform(title, item_);
    return true;
  }

  MenuTable Items(int title) {
    switch (title) {
      case kFileTitle: return kFileItems;
      case kPathsTitle: return kPathItems;
      case kTogglesTitle: return ToggleItems();
      case kNamesTitle: return kNameItems;
      case kColorsTitle: return ColourItems();
      default: return OtherItems();
    }
  }

  void Perform(int title, int item) {
    switch (title) {
      case kFileTitle: return FileEntry(item);
      case kPathsTitle: return EditText(kPathEntries[item == 1 ? 0 : 1]);
      case kTogglesTitle:
        // Items 1 to 11 are toggles, taken as kToggles[0] to kToggles[10]; item 12 switches the
        // bulletin mode.
        if (item <= kToggleCount) FlipToggle(Config.*kToggles[item - 1].field);
        else SwitchBulletinMode(Config.BulletinMode);
        return;
      case kNamesTitle: return EditText(kNameEntries[item == 1 ? 0 : 1]);
      case kColorsTitle:
        if (item <= kColourEntries) ColourPicker(item, Config);
        else ResetColours();
        return;
      default: return OtherEntry(item);
    }
  }

  // Items 1 and 3 have no return after ExitMessage and rely on it to end the program: if it came
  // back, item 1 would save twice and item 3 would open the program info.
  void FileEntry(int item) {
    switch (item) {
      case 1:
        file_.Save();
        ShowCursor();
        ExitMessage();
      case 2: file_.Save(); return;
      case 3: ShowCursor(); ExitMessage();
      case 4: ShowProgramInfo(); return;
      case 5: RunLockedUsersEditor(); return;
      default:
        // Without a database file the entry does nothing and the pull-down is simply shown again.
        if (FileExists(SetupDatabasePath())) RunDatabaseReader();
        return;
    }
  }

  void OtherEntry(int item) {
    switch (item) {
      case 1:
      case 2:
      case 3: return EditText(kShortStringEntries[item - 1]);
      case 4: LineTypeSelector(Config.LineType); return;
      case 5: return EditText(kHeaderTextEntry);
      case 6:
        HelpLine("Enter the minimum security required for SysOp recognition");
        EditSysopSecurity(Config.SysopSecurity);
        return;
      case 7:
        HelpLine("Enter the maximum message length (1-15)");
        EditMaxMsgLength(Config.MaxMsgLength);
        return;
      default:
        HelpLine("Enter character to be used to strike out unwanted text");
        EditStrikeSymbol(Config.StrikeSymbol);
        return;
    }
  }

  // Works on the field in Config itself, not on a copy. File names and long texts share one editor
  // and differ only in its last argument.
  static void EditText(const TextEntry& e) {
    HelpLine(e.help);
    std::string& field = Config.*e.field;
    switch (e.kind) {
      case TextKind::kFileName: return EditLongText(field, e.title, true);
      case TextKind::kLong: return EditLongText(field, e.title, false);
      case TextKind::kShort: return EditShortText(field, e.title);
    }
  }

  void ResetColours() {
    const ConfigRecord defaults = DefaultConfigRecord("", "", "");
    // Copies the colour fields alone, so the names, paths and toggles in the defaults record never
    // reach Config. Nothing is saved here.
    for (const ColourEntry& e : kColourEntryTable) Config.*e.field = defaults.*e.field;
    HelpLine("Default color settings now being used - Press a key");
    WidePromptBox("");
    // The position counts from the inside of the prompt box, which is the window at this point;
    // the full screen is set again before the wait.
    plat::Pc().screen().GotoXY(1, 2);
    WriteStyledLocal("  Colors have now been reset to their original installation settings");
    plat::Pc().screen().Window(1, 1, plat::kCols, plat::kRows);
    WaitForKey();
  }

  ConfigFile file_;
  int item_ = 1;
};

}  // namespace

// Does not return in the ordinary way, since Run's loop has no break.
void RunBrimSet(const std::optional<std::string>& homeOption) {
  BrimSet program;
  program.Run(homeOption);
}

}  // namespace brimset
