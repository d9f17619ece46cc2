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

}  // namespace

void MeasureStartup(Report& report) {
  Cost reference = ExecCost("/bin/true");
  // The door's libraries loaded, and nothing done.
  Cost libraries = ExecCost(BRIM_EMPTY_PROGRAM);
  for (LinkMode mode : {LinkMode::kStdio, LinkMode::kSocket}) {
    std::vector<double> cpu, rss, faults;
    std::string failure;
    for (int i = 0; i < 9; ++i) {
      // Without the write counter: it is not part of the door.
      Session s(mode, 1, "startup", false);
      if (!s.ToTitle()) {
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
      Unavailable(report, "startup", "exec to title screen, " + LinkModeName(mode), failure);
      continue;
    }
    double cpuMs = Median(cpu), rssMb = Median(rss) / 1024.0;
    // Most of a start-up is the loading of the program and its libraries: the page faults
    // show how much of it that is, beside a program that does nothing.
    report.Add({"startup", "CPU from exec to the title screen, " + LinkModeName(mode), cpuMs, "ms",
                "/bin/true " + FormatValue(reference.cpuMs) + " ms, its libraries alone " +
                    FormatValue(libraries.cpuMs) + " ms; page faults " +
                    FormatValue(Median(faults)) + ", " + FormatValue(reference.faults) + ", " +
                    FormatValue(libraries.faults),
                "< 2 ms", cpuMs < 2.0});
    report.Add({"startup", "peak resident memory at the title screen, " + LinkModeName(mode), rssMb,
                "MB",
                "/bin/true " + FormatValue(reference.rssKb / 1024.0) + " MB, its libraries alone " +
                    FormatValue(libraries.rssKb / 1024.0) + " MB",
                "< 2 MB", rssMb < 2.0});
  }
}

}  // namespace bench
