#pragma once
// The folder BrimSet edits: the door's home, found as the door finds it (common/home_dir.h):
// --home, else QUVEL, else the current directory. Brimlet.Cfg, NoNote.cfg and the note database
// (`DatabaseFile`, relative to the home as the door takes it) are looked for there; the bulletin
// files stay relative to the current directory, as the door writes them.
#include <optional>
#include <string>

namespace brimset {

// Takes the home for this run from the --home option's value, or QUVEL when it is not given.
void UseSetupHome(const std::optional<std::string>& homeOption);
// The home as a DOS path ending in a separator; empty for the current directory.
const std::string& SetupHome();
// A file of the home.
std::string InSetupHome(const std::string& name);
// The folder as the file system spells it, for the sysop to read (UTF-8); empty when the home is
// the current directory because neither --home nor QUVEL named one.
std::string SetupHomeShown();
// The note database: the home followed by the configuration's DatabaseFile.
std::string SetupDatabasePath();

}  // namespace brimset
