#pragma once
// A home directory of the door's own under /tmp, as QUVEL names it: a configuration, and a drop
// directory with DORINFO1.DEF for the caller. It is removed, with all in it, when it goes.
#include <functional>
#include <string>

#include "formats/config_record.h"
#include "support/temp_dir.h"

// Writes dir/DORINFO1.DEF for a caller of that name on that port (line 4) and rate (line 5),
// making the directory when it is missing.
void WriteDorinfo(const std::string& dir, const std::string& port, const std::string& rate,
                  const std::string& first, const std::string& last, const std::string& security);

struct DoorHome {
  // A caller on COM1 at 38400 bps unless told otherwise; DORINFO1.DEF line 4 and 5.
  explicit DoorHome(const std::string& port = "COM1", const std::string& rate = "38400 BAUD,N,8,1",
                    const std::string& prefix = "brimlet_links.");
  TempDir made;                   // removed, with all in it, when the home goes
  std::string dir = made.Path();  // the home directory
  std::string drop;               // the drop directory
  std::string Log() const;
  std::string Read(const std::string& name) const;  // a file of the home directory
  // Writes the configuration again, changed as edit says.
  void EditConfig(const std::function<void(formats::ConfigRecord&)>& edit) const;
  // A drop directory of its own for another node, with its caller; returns its path.
  std::string NodeDrop(int node, const std::string& first, const std::string& last,
                       const std::string& security = "100");
};
