// BrimSet: the sysop's configuration utility, full screen on the terminal, on the door's home;
// or, for scripts, one of its commands without a terminal (--show, --set, --list-notes,
// --remove-note).
#include <cstdio>

#include "cfgutil/brimset_program.h"
#include "cfgutil/brimset_request.h"
#include "cfgutil/note_commands.h"
#include "cfgutil/script_commands.h"
#include "cfgutil/setup_home.h"
#include "common/common_unit.h"
#include "common/program_units.h"
#include "platform/command_line.h"
#include "platform/program_run.h"

using common::InitCommonUnit;
using common::StartUnits;

using brimset::BrimSetCommandLine;
using brimset::BrimSetRequest;
using brimset::ListNotesCommand;
using brimset::ReadBrimSetRequest;
using brimset::RemoveNoteCommand;
using brimset::RunBrimSet;
using brimset::SetConfigCommand;
using brimset::ShowConfigCommand;
using brimset::UseSetupHome;

namespace {

void RunCommand(const BrimSetRequest& request) {
  UseSetupHome(request.home);
  switch (request.mode) {
    case BrimSetRequest::Mode::kShow: return ShowConfigCommand();
    case BrimSetRequest::Mode::kSet: return SetConfigCommand(request.settings);
    case BrimSetRequest::Mode::kListNotes: return ListNotesCommand();
    case BrimSetRequest::Mode::kRemoveNote: return RemoveNoteCommand(request.note);
    case BrimSetRequest::Mode::kFullScreen: return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  InitCommonUnit();  // the identity, for --help and --version before the PC is made
  const plat::ProgramOptions rules = BrimSetCommandLine();
  plat::CommandLine line;
  if (std::optional<int> answered = plat::AnswerCommandLine(argc, argv, rules, &line)) {
    return *answered;
  }
  BrimSetRequest request;
  if (std::optional<std::string> refusal = ReadBrimSetRequest(line, &request)) {
    std::fprintf(stderr, "brimset: %s\n%s", refusal->c_str(), rules.usage.c_str());
    return 2;
  }
  plat::RealPlatformOptions options;
  options.program = "brimset";
  if (request.mode != BrimSetRequest::Mode::kFullScreen) {
    options.scripted = true;
    options.headlessToStderr = true;  // the standard output is the command's answer
    return plat::RunOnRealPc(options, [&] {
      StartUnits();
      RunCommand(request);
    });
  }
  options.fullScreen = true;
  return plat::RunOnRealPc(options, [&] {
    StartUnits();
    RunBrimSet(request.home);
  });
}
