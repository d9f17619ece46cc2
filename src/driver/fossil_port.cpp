#include "driver/fossil_port.h"

#include "platform/platform.h"

plat::Link& FossilPort(int port) { return plat::Pc().Fossil(port - 1); }
