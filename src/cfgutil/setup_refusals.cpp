/*
 * Ends a run that cannot work by writing one prefixed line to standard error and throwing
 * ProgramExit with code 1.
 */
#include "cfgutil/setup_refusals.h"

#include <string>

#include "cfgutil/setup_home.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"
#include "platform/standard_streams.h"

namespace brimset {

namespace {

[[noreturn]] void Refuse(const std::string& why) {
  plat::WriteStandardError("brimset: " + why + "\n");
  throw plat::ProgramExit{1};
}

}  // namespace

void RefuseMissingHome() {
  const std::string& home = SetupHome();
  // An empty home means the current directory, so there is no folder to look for and the run goes
  // on.
  if (!home.empty() && !plat::Pc().dos().DirExists(home))
    Refuse("the home folder " + SetupHomeShown() + " (from --home or QUVEL) is not there");
}

void RequireTerminal() {
  if (!plat::Pc().keyboard().Gone()) return;
  Refuse(
      "needs a terminal to run on, and changed nothing (brimset --help lists its commands "
      "for scripts)");
}

}  // namespace brimset
