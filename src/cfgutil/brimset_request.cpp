#include "cfgutil/brimset_request.h"

#include "common/common_unit.h"

namespace {

struct ModeOption {
  const char* name;
  BrimSetRequest::Mode mode;
};
const ModeOption kModes[] = {
    {"--show", BrimSetRequest::Mode::kShow},
    {"--set", BrimSetRequest::Mode::kSet},
    {"--list-notes", BrimSetRequest::Mode::kListNotes},
};

}  // namespace

plat::ProgramOptions BrimSetCommandLine() {
  plat::ProgramOptions rules;
  rules.program = "brimset";
  rules.version = "brimset (" + ProgramName + ") " + ProgramVersion;
  rules.options = {{"--home", true}, {"--show", false}, {"--set", false}, {"--list-notes", false}};
  rules.dosParameters = true;  // the settings of --set; refused without it
  const std::string cfg = ProgramName + ".Cfg";
  rules.usage =
      "Usage: brimset [--home=DIR]\n"
      "       brimset [--home=DIR] --show | --set Name=Value... | --list-notes\n"
      "\n"
      "The sysop's full-screen configuration utility, on a terminal of at least 80 x 25. It\n"
      "edits " +
      cfg +
      " in the door's home (creating it with defaults when it is not there, from\n"
      "RemoteAccess's CONFIG.RA when the environment variable RA names its directory), the\n"
      "locked-users list NoNote.cfg, and pages through the note database. The home is the\n"
      "folder named by --home, else by the environment variable QUVEL, else the current\n"
      "directory, as for the door.\n"
      "\n"
      "  --home=DIR          the door's home, in place of QUVEL\n"
      "\n"
      "Commands for scripts, which need no terminal:\n"
      "  --show              every setting of " +
      cfg +
      " as a Name=Value line\n"
      "  --set Name=Value... changes those settings, checked as the field editors check\n"
      "                      them, and writes " +
      cfg +
      " whole (nothing when one is refused)\n"
      "  --list-notes        one line per stored note: number, date, time, author, alias and\n"
      "                      first line, separated by tabs; numbered from 0, as the\n"
      "                      database reader numbers them\n" +
      plat::StandardOptionsUsage(23);
  return rules;
}

std::optional<std::string> ReadBrimSetRequest(const plat::CommandLine& line,
                                              BrimSetRequest* request) {
  BrimSetRequest r;
  r.home = line.Value("--home");
  const char* chosen = nullptr;
  for (const ModeOption& m : kModes) {
    if (!line.Has(m.name)) continue;
    if (chosen) return std::string(chosen) + " and " + m.name + " cannot be given together";
    chosen = m.name;
    r.mode = m.mode;
  }
  if (r.mode == BrimSetRequest::Mode::kSet) {
    if (line.parameters.empty()) return "--set needs one Name=Value or more";
    r.settings = line.parameters;
  } else if (!line.parameters.empty()) {
    return "unexpected argument " + line.parameters.front();
  }
  *request = r;
  return std::nullopt;
}
