// brimlet, the note door: the command line, the real PC and the door on it.
#include <cstdio>
#include <string>

#include "common/common_unit.h"
#include "door/door_link.h"
#include "door/door_main.h"
#include "platform/caller_charset.h"
#include "platform/command_line.h"
#include "platform/link_spec.h"
#include "platform/real_platform.h"

int main(int argc, char** argv) {
  InitCommonUnit();
  plat::CommandLine line;
  if (std::optional<int> answered = plat::AnswerCommandLine(argc, argv, DoorCommandLine(), &line)) {
    return *answered;
  }
  std::string linkText = line.Value("--link").value_or("stdio");
  std::string error;
  std::optional<plat::LinkSpec> link = plat::ParseLinkSpec(linkText, &error);
  if (!link) {
    std::fprintf(stderr, "brimlet: --link=%s: %s\n", linkText.c_str(), error.c_str());
    return 2;
  }
  std::optional<plat::CallerCharset> charset;
  if (std::optional<std::string> charsetText = line.Value("--charset")) {
    charset = plat::ParseCallerCharset(*charsetText);
    if (!charset) {
      std::fprintf(stderr, "brimlet: --charset=%s: use cp437, utf8 or auto\n",
                   charsetText->c_str());
      return 2;
    }
  }

  plat::RealPlatformOptions options;
  options.callerOnStdio = link->kind == plat::LinkKind::kStdio;
  options.headlessToStderr = true;
  options.holdLines = true;
  return plat::RunOnRealPc(options, [&] {
    RunDoor(line.parameters, [&](bool remote) {
      if (remote) AttachCallerLink(*link, charset);
    });
  });
}
