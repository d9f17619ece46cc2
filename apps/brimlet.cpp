// brimlet, the note door: the command line, the real PC and the door on it.
#include <cstdio>
#include <string>

#include "common/common_unit.h"
#include "door/door_link.h"
#include "door/door_main.h"
#include "door/setup_check.h"
#include "door/watch_view.h"
#include "platform/command_line.h"
#include "platform/link/caller_charset.h"
#include "platform/link/link_spec.h"
#include "platform/program_run.h"

using common::InitCommonUnit;

using door::AttachCallerLink;
using door::CallerLink;
using door::DoorCommandLine;
using door::DoorOptions;
using door::RunDoor;
using door::RunSetupCheck;
using door::RunWatchList;
using door::RunWatchView;

int main(int argc, char** argv) {
  InitCommonUnit();  // the identity, for --help and --version before the PC is made
  plat::CommandLine line;
  if (std::optional<int> answered = plat::AnswerCommandLine(argc, argv, DoorCommandLine(), &line)) {
    return *answered;
  }
  DoorOptions door;
  door.args = line.parameters;
  door.home = line.Value("--home");
  door.noPauses = line.Has("--no-pauses");
  if (std::optional<std::string> facility = line.Value("--syslog-facility")) {
    std::optional<plat::SyslogFacility> named = plat::ParseSyslogFacility(*facility);
    if (!named) {
      std::fprintf(stderr, "brimlet: --syslog-facility=%s: use user, daemon or local0 to local7\n",
                   facility->c_str());
      return 2;
    }
    door.syslogFacility = *named;
  }
  if (std::optional<std::string> linkText = line.Value("--link")) {
    std::string error;
    door.link = plat::ParseLinkSpec(*linkText, &error);
    if (!door.link) {
      std::fprintf(stderr, "brimlet: --link=%s: %s\n", linkText->c_str(), error.c_str());
      return 2;
    }
  }
  std::optional<plat::CallerCharset> charset;
  if (std::optional<std::string> charsetText = line.Value("--charset")) {
    charset = plat::ParseCallerCharset(*charsetText);
    if (!charset) {
      std::fprintf(stderr, "brimlet: --charset=%s: use cp437, utf8, board or auto\n",
                   charsetText->c_str());
      return 2;
    }
  }
  door.charset = charset;

  if (std::optional<std::string> node = line.Value("--watch")) {
    // The list is its answer, as the check's lines are; the view takes the terminal whole.
    if (node->empty()) return plat::RunOnRealPc({}, [&] { RunWatchList(door.home); });
    plat::RealPlatformOptions view;
    view.fullScreen = true;
    view.headlessToStderr = true;  // without a terminal there is only why it cannot watch
    return plat::RunOnRealPc(view, [&] { RunWatchView(door.home, *node); });
  }

  if (line.Has("--check")) {
    // The check's lines are its answer: on the terminal, or on the standard output.
    return plat::RunOnRealPc({}, [&] { RunSetupCheck(door); });
  }

  plat::RealPlatformOptions options;
  // Without --link the caller is on standard input and output unless the drop file names a
  // socket; the terminal is given to the sysop once that is known.
  options.callerOnStdio = !door.link || door.link->kind == plat::LinkKind::kStdio;
  options.headlessToStderr = true;
  options.holdLines = true;
  return plat::RunOnRealPc(options, [&] {
    RunDoor(door, [&](const CallerLink& link) {
      if (!link.local) AttachCallerLink(link.served, charset ? charset : link.charset);
    });
  });
}
