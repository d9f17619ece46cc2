#pragma once
// The built door run as a BBS package runs it: a home directory (QUVEL) with a configuration, a
// drop directory with DORINFO1.DEF, and the caller on a channel the test hands over (pipes, a
// socket, a pseudo-terminal). The caller's end reads what the door sent and types keys.
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/config_record.h"
#include "sim/sim_platform.h"
#include "support/caller_channel.h"
#include "support/door_home.h"
#include "support/patience.h"
#include "support/temp_dir.h"

struct DoorStart {
  std::string link;             // --link=... (empty: none given)
  std::map<int, int> fds;       // the door's descriptor n := the test's descriptor
  bool controllingTty = false;  // descriptor 0 becomes the session's controlling terminal
  std::vector<std::string> extraArgs;
  std::string drop;              // the drop directory (empty: the home's own)
  std::vector<std::string> env;  // more of the environment ("NAME=value"), beside QUVEL
};

class DoorProcess {
 public:
  DoorProcess() = default;
  ~DoorProcess();
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  // Starts build/brimlet; descriptors 0, 1 and 2 not given are /dev/null, except that standard
  // error is kept for Err() when not given.
  bool Start(const DoorHome& home, const DoorStart& start);
  // The exit code, or -1 when the door did not end by itself within timeoutMs (it is killed).
  int Wait(int timeoutMs);
  const std::string& Err();  // what the door wrote on standard error so far
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int errFd_ = -1;
  std::string err_;
};

// A connected pair of sockets standing for a BBS package's socket to its caller: the caller's
// end, and the door's end, which the package hands over (its copy closed) or keeps.
struct SocketPair {
  int caller = -1, door = -1;
  SocketPair();
  ~SocketPair();
  void HandedOver();  // the door holds its end now; the package lets go of its copy
};

// A socket connected to 127.0.0.1:port, trying for up to timeoutMs while the server starts;
// -1 when none answered.
int ConnectLoopback(int port, int timeoutMs);
// Writes the current note into the door's database: one line, as given.
void WriteCurrentNote(const DoorHome& home, const std::string& line);
