#include "door/door_main.h"

#include "common/common_unit.h"
#include "door/door_state.h"
#include "door/main_menu.h"
#include "driver/driver.h"
#include "platform/link_spec.h"

void RunDoor(const std::vector<std::string>& args, const CallerKnownHook& callerKnown) {
  ResetDoorState();
  DriverStartup();
  InitCommonUnit();
  DoorStartup(args, callerKnown);
  RunMainMenu();
}

plat::CommandLineSpec DoorCommandLine() {
  plat::CommandLineSpec spec;
  spec.program = "brimlet";
  spec.version = ProgramName + " " + ProgramVersion;
  spec.dosParameters = true;
  spec.options = {{"--link", true}, {"--charset", true}};
  spec.usage =
      "Usage: brimlet [/D:dir | -D:dir] [--link=SPEC] [--charset=SET] [--help] [--version]\n"
      "\n"
      "The note-to-all-users door. Its own files (Brimlet.Cfg, NoNote.Cfg, alias.Cfg,\n"
      "Censor.Cfg, Brimlet.log, the note database) are in the directory named by the\n"
      "environment variable QUVEL (the current directory when it is unset).\n"
      "\n"
      "  /D:dir, -D:dir  the drop directory holding DORINFO1.DEF and EXITINFO.BBS,\n"
      "                  or the DORINFO file itself\n"
      "  --link=SPEC     where a remote caller is (DORINFO1.DEF line 4 COM1..COM9;\n"
      "                  COM0 is a caller at this terminal and needs no link):\n" +
      plat::LinkKindsUsage(20) +
      "  --charset=SET   the caller's character set: cp437 (the default; the door's own\n"
      "                  bytes), utf8 (translated both ways on the link; the files stay\n"
      "                  CP437) or auto (asked of a telnet client, else cp437)\n" +
      plat::StandardOptionsUsage(19);
  return spec;
}
