#include "cfgutil/setup_home.h"

#include "common/config.h"
#include "common/home_dir.h"
#include "platform/platform.h"

namespace brimset {

using common::Config;
using common::HomeDirFrom;

namespace {

std::string home;
std::string given;  // as --home or QUVEL spelt it

}  // namespace

void UseSetupHome(const std::optional<std::string>& homeOption) {
  std::optional<std::string> named = homeOption ? homeOption : plat::Pc().dos().GetEnv("QUVEL");
  home = HomeDirFrom(named);
  given = home.empty() ? "" : *named;
}

const std::string& SetupHome() { return home; }

std::string InSetupHome(const std::string& name) { return home + name; }

std::string SetupHomeShown() {
  if (home.empty()) return "";
  // The home is kept upper-cased, as a DOS path; the sysop reads the folder's own name.
  std::string shown = plat::Pc().dos().DirExists(home) ? plat::Pc().dos().Resolve(home) : given;
  if (shown.empty() || shown.back() != '/') shown += '/';
  return shown;
}

std::string SetupDatabasePath() { return home + Config.DatabaseFile; }

}  // namespace brimset
