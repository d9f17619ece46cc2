#pragma once
// The whole-process figure groups, one file each; MeasureProcesses runs those asked for.
#include "report.h"

namespace bench {

// CPU while six doors wait for `seconds` at the menu, in the editor and at a yes/no prompt.
void MeasureIdle(Report& report, int seconds);
// Write calls and bytes for the title screen, the menu and a 15-line note.
void MeasureOutput(Report& report);
// Keystroke to echo in the note editor, beside a plain echo server.
void MeasureEcho(Report& report);
// CPU and peak memory from exec to the title screen.
void MeasureStartup(Report& report);
// Notes saved by 1, 4 and 16 doors on one home directory, and every record checked.
void MeasureConcurrency(Report& report);

}  // namespace bench
