// brimlet, the note door: the command line, the real PC and the door on it.
#include <cstdio>
#include <string>
#include <vector>

#include "common/common_unit.h"
#include "door/door_link.h"
#include "door/door_main.h"
#include "platform/link_spec.h"
#include "platform/real_platform.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  std::string linkText = "stdio";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(DoorUsage().c_str(), stdout);
      return 0;
    }
    if (arg == "--version") {
      InitCommonUnit();
      std::printf("%s %s\n", ProgramName.c_str(), ProgramVersion.c_str());
      return 0;
    }
    if (arg.rfind("--link=", 0) == 0) linkText = arg.substr(7);
    else args.push_back(arg);
  }
  std::string error;
  std::optional<plat::LinkSpec> link = plat::ParseLinkSpec(linkText, &error);
  if (!link) {
    std::fprintf(stderr, "brimlet: --link=%s: %s\n", linkText.c_str(), error.c_str());
    return 2;
  }

  plat::RealPlatformOptions options;
  options.callerOnStdio = link->kind == plat::LinkKind::kStdio;
  options.headlessToStderr = true;
  options.holdLines = true;
  return plat::RunOnRealPc(options, [&] {
    RunDoor(args, [&](bool remote) {
      if (remote) AttachCallerLink(*link);
    });
  });
}
