#pragma once
// The scale figures: the menu's R (show the current note), the start-up size test of the note
// database and the BrimSet reader's page step, each on databases of 1, 10,000 and 100,000
// notes, run in-process on the simulated PC so that only the door's own work is timed.
#include "report.h"

namespace bench {

void MeasureScale(Report& report);

}  // namespace bench
