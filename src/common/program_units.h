#pragma once

namespace common {

// The start-up of a program's units, in their fixed order, on the platform in use (the real PC
// that main() made, or the simulated one of a test or a fuzz session): the door driver's
// DriverStartup (its defaults, the system detection, the credit banner), then the common unit's
// InitCommonUnit (the program identity; the in-memory configuration emptied). The three
// programs, the test fixtures and the fuzz sessions all start through it, so none starts the
// units in another order or leaves one out.
void StartUnits();

}  // namespace common
