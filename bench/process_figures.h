#pragma once
// The whole-process figures of the built door: idle CPU, write calls per screen, echo latency,
// start-up cost and concurrent saving. Each door runs as its own process on a real link.
#include <set>
#include <string>

#include "report.h"

namespace bench {

struct ProcessOptions {
  int idleSeconds = 60;
  std::set<std::string> groups;  // empty: all
};

void MeasureProcesses(Report& report, const ProcessOptions& options);

}  // namespace bench
