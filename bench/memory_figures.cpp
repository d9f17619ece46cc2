// The memory figures: what a board pays per node, with many doors waiting at the menu at once.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "process_groups.h"
#include "process_session.h"

namespace bench {

namespace {

constexpr int kDoors = 64;

// The kB figures of /proc/PID/smaps_rollup (Rss, Pss, Private_Dirty, ...); empty when it
// cannot be read.
std::map<std::string, double> Rollup(pid_t pid) {
  std::map<std::string, double> kb;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name;
    double value = 0;
    if (fields >> name >> value && name.size() > 1 && name.back() == ':') {
      name.pop_back();
      kb[name] = value;
    }
  }
  return kb;
}

}  // namespace

void MeasureMemory(Report& report) {
  const std::string what = std::to_string(kDoors) + " doors at the menu";
  for (const DoorBuild& build : DoorBuilds()) {
    // All started at once, so that their opening pauses pass side by side.
    std::vector<std::unique_ptr<Session>> doors;
    for (int i = 0; i < kDoors; ++i)
      doors.push_back(std::make_unique<Session>(LinkMode::kSocket, 1, "memory", false,
                                                std::vector<std::string>{}, build.program));
    std::string failure;
    for (auto& s : doors)
      if (!s->Walk(kToTheMenu)) {
        failure = s->failure;
        break;
      }
    double pss = 0, rss = 0, privateKb = 0;
    for (auto& s : doors) {
      if (!failure.empty()) break;
      std::map<std::string, double> kb = Rollup(s->door->Pid());
      if (kb.count("Pss") == 0) failure = "no /proc/PID/smaps_rollup";
      pss += kb["Pss"];
      rss += kb["Rss"];
      privateKb += kb["Private_Clean"] + kb["Private_Dirty"];
    }
    for (auto& s : doors) s->End();
    if (!failure.empty()) {
      Unavailable(report, "memory", "memory per door, " + what + build.suffix, failure);
      continue;
    }
    // Pages shared by the doors (the program, its libraries) count once in all of them.
    report.Add({"memory", "proportional set size per door, " + what + build.suffix,
                pss / kDoors / 1024.0, "MB",
                "resident " + FormatValue(rss / kDoors / 1024.0) + " MB per door, of it private " +
                    FormatValue(privateKb / kDoors / 1024.0) + " MB",
                "", std::nullopt});
  }
}

}  // namespace bench
