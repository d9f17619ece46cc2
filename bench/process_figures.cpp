/*
 * Runs the requested whole-process figure groups one after another into a single report, or, when
 * the door's program is missing or not executable, enters a not-measured row for each requested
 * group instead.
 */
#include "process_figures.h"

#include <signal.h>

#include "process_groups.h"
#include "process_session.h"

namespace bench {

void MeasureProcesses(Report& report, const ProcessOptions& options) {
  auto wanted = [&](const std::string& g) {
    return options.groups.empty() || options.groups.count(g) > 0;
  };
  // Writing to a door that has already closed its link then fails with EPIPE instead of killing
  // the whole benchmark.
  signal(SIGPIPE, SIG_IGN);
  if (!DoorBuilt()) {
    for (const char* g :
         {"idle", "output", "echo", "charset", "keys", "startup", "memory", "concurrency"})
      if (wanted(g)) Unavailable(report, g, "whole-process figures", DoorProgram() + " not built");
    return;
  }
  if (wanted("startup")) MeasureStartup(report);
  if (wanted("memory")) MeasureMemory(report);
  if (wanted("output")) MeasureOutput(report);
  if (wanted("echo")) MeasureEcho(report);
  if (wanted("charset")) MeasureCharset(report);
  if (wanted("keys")) MeasureKeys(report);
  if (wanted("idle")) MeasureIdle(report, options.idleSeconds);
  if (wanted("concurrency")) MeasureConcurrency(report);
}

}  // namespace bench
