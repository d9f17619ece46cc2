#pragma once
// Standard input, output and error as a program may be started without them.

namespace plat {

// Opens /dev/null on each of descriptors 0 to 2 that is closed, before the program opens any
// file of its own: the lowest free descriptor is the one a new file gets, so a log opened while
// descriptor 2 is closed would receive everything written to standard error.
void OpenClosedStandardFds();

}  // namespace plat
