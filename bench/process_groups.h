#pragma once
// The whole-process figure groups, one file each; MeasureProcesses runs those asked for.
#include <string>
#include <vector>

#include "door_process.h"
#include "report.h"

namespace bench {

// CPU while six doors wait for `seconds` at the menu, in the editor and at a yes/no prompt.
void MeasureIdle(Report& report, int seconds);
// Write calls and bytes for the title screen, the menu and a 15-line note.
void MeasureOutput(Report& report);
// The three screens the output figures count, in the order a caller sees them.
inline const std::string kScreenNames[3] = {"title screen", "menu", "15-line note display"};
struct ScreenWrites {
  struct Screen {
    WriteCounts counts;
    std::string bytes;  // what the caller received for it; empty when it never came
  } screens[3];
  bool ok = false;
  std::string failure;
};
// The write calls of each screen for a caller on `mode`, the door started with extraArgs.
ScreenWrites CountScreenWrites(LinkMode mode, const std::vector<std::string>& extraArgs);

// Keystroke to echo in the note editor, beside a plain echo server.
void MeasureEcho(Report& report);
// CPU and peak memory from exec to the title screen.
void MeasureStartup(Report& report);
// A UTF-8 caller beside a code page 437 one: echo in the editor and write calls per screen.
void MeasureCharset(Report& report);
// Link reads and writes per keystroke in the editor, a flood of keys on stdio beside a socket,
// and the time from a hang-up to the door's end.
void MeasureKeys(Report& report);
// The proportional set size per door with 64 doors waiting at the menu at once.
void MeasureMemory(Report& report);
// Notes saved by 1, 4 and 16 doors on one home directory, and every record checked.
void MeasureConcurrency(Report& report);

}  // namespace bench
