/*
 * Runs one call from start to end and sets the rules for the command line. RunDoor prepares the
 * state, then goes through the start-up and the main menu; either may end the program from deep
 * inside by throwing ProgramExit or RunError. Both are caught here just long enough to write the
 * call's end line and then travel on to whoever called RunDoor. DoorCommandLine is separate from
 * that path: it only fills in a table and the usage text.
 */
#include "door/door_main.h"

#include "common/common_unit.h"
#include "common/program_units.h"
#include "door/call_lines.h"
#include "door/door_state.h"
#include "door/main_menu.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "platform/link/link_spec.h"

namespace door {

using common::ProgramName;
using common::ProgramVersion;
using common::StartUnits;

void RunDoor(const DoorOptions& options, const CallerKnownHook& callerKnown) {
  // The door state is global, so what an earlier run in the same process left must go before
  // anything is filled in.
  ResetDoorState();
  StartUnits();
  // Stands before the try block, so the end line written in either handler already has its
  // facility set.
  StartCallLines(options.syslogFacility);
  try {
    DoorStartup(options, callerKnown);
    RunMainMenu();
  } catch (const plat::ProgramExit& e) {
    WriteCallEndLine(e.code, e.report);
    // A bare throw passes on the same exception, so the exit code reaches the caller of RunDoor
    // unchanged.
    throw;
  } catch (const plat::RunError& e) {
    // A run-time error ends the call too, and is recorded with its own code and report.
    WriteCallEndLine(e.code(), e.Report());
    throw;
  }
}

plat::ProgramOptions DoorCommandLine() {
  plat::ProgramOptions rules;
  rules.program = "brimlet";
  rules.version = ProgramName + " " + ProgramVersion;
  rules.dosParameters = true;
  // The first flag tells that an option takes a value, the second that the value may be left out:
  // --watch alone lists the doors, --watch=NODE watches one.
  rules.options = {{"--link", true},
                   {"--charset", true},
                   {"--home", true},
                   {"--check", false},
                   {"--watch", true, true},
                   {"--no-pauses", false},
                   {"--syslog-facility", true}};
  // Written by hand and not derived from the options above, so a new option has to be entered in
  // both places. The explanations start 18 columns in, except where an option's name is too long
  // for that. The link kinds and the standard options come from the platform's own texts, joined
  // in where they belong.
  rules.usage =
      "Usage: brimlet [/D:dir | -D:dir] [--home=DIR] [--link=SPEC] [--charset=SET] [--no-pauses]\n"
      "               [--syslog-facility=NAME] [--check]\n"
      "       brimlet --watch[=NODE] [--home=DIR]\n"
      "       brimlet --help | -h | --version\n"
      "\n"
      "The note-to-all-users door. Its own files (Brimlet.Cfg, NoNote.Cfg, alias.Cfg,\n"
      "Censor.Cfg, Brimlet.log, the note database) are in the directory named by --home\n"
      "or the environment variable QUVEL (the current directory when neither is given).\n"
      "\n"
      "  /D:dir, -D:dir  the drop file, or the drop directory holding DORINFO1.DEF (and\n"
      "                  EXITINFO.BBS), DOOR32.SYS or DOOR.SYS, first found first; a\n"
      "                  BBSDEV.DRP named by BBSDEV_DRP comes before the directory's\n"
      "  --home=DIR      the door's home directory, in place of QUVEL\n"
      "  --link=SPEC     where a remote caller is, whatever the drop file says (without\n"
      "                  it, a caller at this terminal needs no link, and a remote one\n"
      "                  is on the socket the drop file names, else on standard input\n"
      "                  and output):\n" +
      plat::LinkKindsUsage(20) +
      "  --charset=SET   the caller's character set: cp437 (the default; the door's own\n"
      "                  bytes), utf8 (translated both ways on the link; the files stay\n"
      "                  CP437), board (the board translates the output: the door's own\n"
      "                  bytes out, typing read as UTF-8 or CP437) or auto (asked of a\n"
      "                  telnet client, else cp437)\n"
      "  --no-pauses     skip the pauses that gave a modem or a DOS multitasker time:\n"
      "                  at start-up (1.9 s, 3.4 s after an EXITINFO.BBS warning), after\n"
      "                  \"Carrier LOST!\" and at Quit (1 s each)\n"
      "  --syslog-facility=NAME  where the call's two lines go in the system log:\n"
      "                  user (the default), daemon or local0 to local7\n"
      "  --check         read what the door would read at start-up, say what it found\n"
      "                  and whether the door would serve the caller (exit code 0) or\n"
      "                  not (1, the first reason last); opens no link, writes nothing\n"
      "  --watch         list the doors running from the home directory\n"
      "  --watch=NODE    watch that node's call on this terminal and type into it;\n"
      "                  F1 help, F2 status line, F5/F6 five minutes more/less,\n"
      "                  F8 twice lock the caller out, F9 twice hang up, F10 detach\n" +
      plat::StandardOptionsUsage(19);
  return rules;
}

}  // namespace door
