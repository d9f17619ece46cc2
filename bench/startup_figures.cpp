// The start-up figures: exec to the title screen.
#include "process_groups.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "process_session.h"

namespace bench {

namespace {

struct Cost {
  double cpuMs = 0, rssKb = 0, faults = 0;
};

// What exec costs a program that does nothing: the reference for the door's start-up.
Cost ExecCost(const char* program) {
  std::vector<double> cpu, rss, faults;
  for (int i = 0; i < 9; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    cpu.push_back((usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    rss.push_back(static_cast<double>(usage.ru_maxrss));
    faults.push_back(static_cast<double>(usage.ru_minflt));
  }
  return {Median(cpu), Median(rss), Median(faults)};
}

// The wall time from starting the door to the title screen's last byte, the median of `runs`.
double MsToTitle(LinkMode mode, const std::vector<std::string>& args, int runs,
                 std::string* failure) {
  std::vector<double> took;
  for (int i = 0; i < runs; ++i) {
    const int64_t start = NowNs();
    Session s(mode, 1, "pauses", false, args);
    if (!s.WaitFor(kTitlePrompt)) {
      *failure = s.failure;
      s.End();
      return 0;
    }
    took.push_back(Ms(NowNs() - start));
    s.End();
  }
  return Median(took);
}

// What --no-pauses saves a board on every call: the waits before the first byte that only gave
// a modem or a DOS multitasker time.
void MeasureTimeToTitle(Report& report) {
  for (LinkMode mode : {LinkMode::kStdio, LinkMode::kSocket}) {
    const std::string name =
        "start to the title screen's last byte, --no-pauses, " + LinkModeName(mode);
    std::string failure;
    const double paused = MsToTitle(mode, {}, 3, &failure);
    const double quick = failure.empty() ? MsToTitle(mode, {"--no-pauses"}, 9, &failure) : 0;
    if (!failure.empty()) {
      Unavailable(report, "startup", name, failure);
      continue;
    }
    report.Add({"startup", name, quick, "ms",
                "with the pauses " + FormatValue(paused) + " ms (550 + 1000 + 300 ms of them)",
                "< 100 ms", quick < 100.0});
  }
}

}  // namespace

void MeasureStartup(Report& report) {
  MeasureTimeToTitle(report);
  Cost reference = ExecCost("/bin/true");
  // The door's libraries loaded, and nothing done.
  Cost libraries = ExecCost(BRIM_EMPTY_PROGRAM);
  for (const DoorBuild& build : DoorBuilds()) {
    for (LinkMode mode : {LinkMode::kStdio, LinkMode::kSocket}) {
      std::vector<double> cpu, rss, faults;
      std::string failure;
      std::string what = LinkModeName(mode) + build.suffix;
      for (int i = 0; i < 9; ++i) {
        // Without the write counter: it is not part of the door.
        Session s(mode, 1, "startup", false, {}, build.program);
        if (!s.WaitFor(kTitlePrompt)) {
          failure = s.failure;
          s.End();
          break;
        }
        // The CPU clock runs only while the door works, so the fixed waits on the way (the
        // banner's pause and the others) add nothing to it.
        cpu.push_back(Ms(s.door->CpuNs()));
        rss.push_back(static_cast<double>(s.door->PeakRssKb()));
        faults.push_back(static_cast<double>(s.door->PageFaults()));
        s.End();
      }
      if (!failure.empty()) {
        Unavailable(report, "startup", "exec to title screen, " + what, failure);
        continue;
      }
      // Most of a start-up is the loading of the program and its libraries: the page faults
      // show how much of it that is, beside a program that does nothing. Reported, with no
      // target: a door then spends almost two seconds in its own opening pauses.
      report.Add({"startup", "CPU from exec to the title screen, " + what, Median(cpu), "ms",
                  "/bin/true " + FormatValue(reference.cpuMs) + " ms, its libraries alone " +
                      FormatValue(libraries.cpuMs) + " ms; page faults " +
                      FormatValue(Median(faults)) + ", " + FormatValue(reference.faults) + ", " +
                      FormatValue(libraries.faults),
                  "", std::nullopt});
      report.Add({"startup", "peak resident memory at the title screen, " + what,
                  Median(rss) / 1024.0, "MB",
                  "/bin/true " + FormatValue(reference.rssKb / 1024.0) +
                      " MB, its libraries alone " + FormatValue(libraries.rssKb / 1024.0) + " MB",
                  "", std::nullopt});
    }
  }
}

}  // namespace bench
