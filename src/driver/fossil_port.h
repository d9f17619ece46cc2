#pragma once
// The one way to the caller's link: the FOSSIL port as the BBS numbers its ports (1 is COM1).
// The driver reaches it with its ComPort, the common unit's serial routines with the drop
// file's port number; both mean the same link.
#include "platform/link/link.h"

namespace driver {

plat::Link& FossilPort(int port);

}  // namespace driver
