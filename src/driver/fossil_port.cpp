/*
 * Subtracts 1 from the BBS's port number: COM1 is the platform's port 0.
 */
#include "driver/fossil_port.h"

#include "platform/platform.h"

namespace driver {

plat::Link& FossilPort(int port) { return plat::Pc().Fossil(port - 1); }

}  // namespace driver
