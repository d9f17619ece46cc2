/*
 * Sets the rules for BrimSet's command line and turns a parsed line into one request.
 * BrimSetCommandLine tells the parser which options exist and which take a value;
 * ReadBrimSetRequest then checks what the parser cannot: that at most one command is given, that
 * plain words come only with --set, and that a note number is a number. The result is either a
 * filled request or a one-line refusal.
 */
#include "cfgutil/brimset_request.h"

#include <cctype>

#include "common/common_unit.h"

namespace brimset {

using common::ProgramName;
using common::ProgramVersion;

namespace {

struct ModeOption {
  const char* name;
  BrimSetRequest::Mode mode;
};
// Searched in this order, which also fixes the wording of a conflict: "--list-notes --show" is
// refused as "--show and --list-notes". The full-screen mode has no entry, being what remains when
// none is given.
const ModeOption kModes[] = {
    {"--show", BrimSetRequest::Mode::kShow},
    {"--set", BrimSetRequest::Mode::kSet},
    {"--list-notes", BrimSetRequest::Mode::kListNotes},
    {"--remove-note", BrimSetRequest::Mode::kRemoveNote},
};

// Takes digits only, so a sign, a blank or an empty text gives no number. Twelve digits reach
// 999999999999 at most, which an int64_t holds, so the sum below cannot overflow.
std::optional<int64_t> NoteNumber(const std::string& text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  int64_t n = 0;
  for (char c : text) {
    // isdigit is undefined for negative values, which a plain char above 127 can be.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

plat::ProgramOptions BrimSetCommandLine() {
  plat::ProgramOptions rules;
  rules.program = "brimset";
  rules.version = "brimset (" + ProgramName + ") " + ProgramVersion;
  // The flag says whether the option takes a value.
  rules.options = {{"--home", true},
                   {"--show", false},
                   {"--set", false},
                   {"--list-notes", false},
                   {"--remove-note", true}};
  rules.dosParameters = true;  // the settings of --set; refused without it
  const std::string cfg = ProgramName + ".Cfg";
  rules.usage =
      "Usage: brimset [--home=DIR]\n"
      "       brimset [--home=DIR] --show | --set Name=Value... | --list-notes\n"
      "       brimset [--home=DIR] --remove-note=N\n"
      "\n"
      "The sysop's full-screen configuration utility, on a terminal of at least\n"
      "80 x 25. It edits " +
      cfg +
      " in the door's home (creating it with defaults\n"
      "when it is not there, from RemoteAccess's CONFIG.RA when the environment\n"
      "variable RA names its directory), the locked-users list NoNote.cfg, and pages\n"
      "through the note database, where Del removes the note shown. The home is the\n"
      "folder named by --home, else by the environment variable QUVEL, else the\n"
      "current directory, as for the door.\n"
      "\n"
      "  --home=DIR          the door's home, in place of QUVEL\n"
      "\n"
      "Commands for scripts, which need no terminal:\n"
      "  --show              every setting of " +
      cfg +
      " as a Name=Value line\n"
      "  --set Name=Value... changes those settings, checked as the field editors\n"
      "                      check them, and writes " +
      cfg +
      " whole (nothing when\n"
      "                      one is refused)\n"
      "  --list-notes        one line per stored note: number, date, time, author,\n"
      "                      alias and first line, separated by tabs; numbered from\n"
      "                      0, as the database reader numbers them\n"
      "  --remove-note=N     removes note N from the database and publishes the\n"
      "                      bulletins again from the notes left\n" +
      plat::StandardOptionsUsage(23);
  return rules;
}

std::optional<std::string> ReadBrimSetRequest(const plat::CommandLine& line,
                                              BrimSetRequest* request) {
  // Filled locally and copied out at the end, so a refusal leaves the caller's request as it was.
  BrimSetRequest r;
  r.home = line.Value("--home");
  const char* chosen = nullptr;
  for (const ModeOption& m : kModes) {
    if (!line.Has(m.name)) continue;
    // The first option found is kept in chosen, and a second one ends the search.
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
  if (r.mode == BrimSetRequest::Mode::kRemoveNote) {
    // A value is there to read: this mode is set only when --remove-note was given, and the rules
    // make that option take one.
    const std::string given = *line.Value("--remove-note");
    std::optional<int64_t> n = NoteNumber(given);
    if (!n) return "--remove-note=" + given + ": not a note number";
    r.note = *n;
  }
  *request = r;
  return std::nullopt;
}

}  // namespace brimset
