#pragma once
// What the whole-process figure groups share: the door under measurement, one caller's session
// with a door of its own home directory, the prompts the caller waits for, and the arithmetic
// of the figures.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_home.h"
#include "door_process.h"
#include "report.h"
#include "support/call_script.h"
#include "support/door_prompts.h"

namespace bench {

// The door built beside the benchmarks, or another build of it named in BRIM_BENCH_DOOR (to set
// two builds side by side).
std::string DoorProgram();
bool DoorBuilt();
// The door of the static build (BRIM_STATIC_DOOR) named in BRIM_BENCH_STATIC_DOOR, which the
// start-up and memory figures set beside the default one; empty when none is named or built.
std::string StaticDoorProgram();

inline double Ms(int64_t ns) { return static_cast<double>(ns) / 1e6; }
inline double Us(int64_t ns) { return static_cast<double>(ns) / 1e3; }
double Median(std::vector<double> v);
double Percentile(std::vector<double> v, double p);

// A process's CPU time so far in nanoseconds, from its CPU-time clock; -1 when it cannot be read.
int64_t ProcessCpuNs(pid_t pid);

// A build of the door the start-up and memory figures measure, and what its rows are suffixed
// with: the default one (""), then the static one where it is named.
struct DoorBuild {
  std::string program;
  std::string suffix;
};
std::vector<DoorBuild> DoorBuilds();

// One caller's session with a door of its own home directory.
struct Session {
  std::unique_ptr<BenchHome> home;
  std::unique_ptr<DoorProcess> door;
  bool ok = true;
  std::string failure;

  // The door is `program`, DoorProgram() when it is empty.
  Session(LinkMode mode, int64_t notes, const std::string& tag, bool countWrites = true,
          const std::vector<std::string>& extraArgs = {}, const std::string& program = "");

  // Sends keys; the next wait looks only at what comes after them.
  void Send(const std::string& keys);
  // Waits for the text, as the caller's screen shows it; a failure is kept for the table.
  bool WaitFor(const std::string& text, int timeoutMs = 20000);
  // Walks a caller's way through the door (kToTheMenu); false with the failure kept.
  bool Walk(const std::vector<CallStep>& steps) { return ::Walk(*this, steps).empty(); }
  void End();
};

// A caller in the note editor who types a letter (echoed as itself) and a Backspace (echoed as
// BS, blank, BS) in turn, so that the line never fills.
struct EditorEcho {
  Session& s;
  int keys = 0;

  // To the editor's first line, the screen quiet; false with s.failure set.
  bool Open();
  // The next keystroke's time to complete echo in microseconds; false with s.failure set when
  // no echo came.
  bool Key(double* us);
};

// A row that says why a figure could not be measured.
void Unavailable(Report& report, const std::string& group, const std::string& name,
                 const std::string& why);

}  // namespace bench
