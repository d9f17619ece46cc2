#include "scale_figures.h"
#include "common/program_units.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench_home.h"
#include "cfgutil/database_reader.h"
#include "common/common_unit.h"
#include "common/config.h"
#include "door/door_startup.h"
#include "door/door_state.h"
#include "door/note_database.h"
#include "door/note_display.h"
#include "door_process.h"
#include "driver/driver.h"
#include "sim/sim_platform.h"

using common::Config;
using common::StartUnits;

using brimset::RunDatabaseReader;

using door::DoorOptions;
using door::DoorStartup;
using door::NoteDatabaseSizeValid;
using door::ResetDoorState;
using door::ShowCurrentNote;

namespace bench {

namespace {

constexpr std::array<int64_t, 3> kSizes = {1, 10000, 100000};
constexpr int kBatches = 7;

// The mean time of one call in the least disturbed of several batches, in microseconds: the
// machine is shared, and the quietest batch is the one that shows the code's own cost.
double BestMeanUs(int perBatch, const std::function<void()>& once) {
  double best = 1e300;
  for (int b = 0; b < kBatches; ++b) {
    int64_t start = NowNs();
    for (int i = 0; i < perBatch; ++i) once();
    best = std::min(best, static_cast<double>(NowNs() - start) / 1000.0 / perBatch);
  }
  return best;
}

struct ScaleTimes {
  double showNoteUs = 0, sizeTestUs = 0, pageStepUs = 0;
};

ScaleTimes TimeOneSize(const BenchHome& home) {
  ScaleTimes times;

  {
    // The door as far as its menu: started in-process, the title screen acknowledged.
    sim::SimPlatform pc;
    pc.dos().SetEnv("QUVEL", home.Dir());
    pc.dos().SetCurrentDir(home.Dir());
    sim::SimLink& caller = pc.simLink();
    // The prompt is written in class colours, so it stands whole on the local screen only.
    pc.simKeyboard().When("To Continue", "\r");
    ResetDoorState();
    StartUnits();
    DoorOptions options;
    options.args = {"/D:" + home.DropDir()};
    DoorStartup(options, nullptr);

    times.showNoteUs = BestMeanUs(200, [&] {
      caller.Type("\r");
      ShowCurrentNote();
      caller.ClearSent();
    });
    bool valid = true;
    times.sizeTestUs = BestMeanUs(500, [&] { valid = valid && NoteDatabaseSizeValid(); });
    if (!valid) std::fprintf(stderr, "scale: the size test refused a good database\n");
  }

  {
    // BrimSet's reader: a long run of page steps, less the reader's opening and closing.
    sim::SimPlatform pc;
    pc.dos().SetCurrentDir(home.Dir());
    StartUnits();
    Config.DatabaseFile = home.config().DatabaseFile;
    auto readerRun = [&](int steps) {
      pc.simKeyboard().Type(std::string(static_cast<std::size_t>(steps), '>') + "\x1b");
      RunDatabaseReader();
    };
    constexpr int kSteps = 200;
    double open = BestMeanUs(20, [&] { readerRun(0); });
    double run = BestMeanUs(3, [&] { readerRun(kSteps); });
    times.pageStepUs = std::max(0.0, (run - open) / kSteps);
  }
  return times;
}

std::string SizeName(int64_t notes) {
  if (notes == 1) return "1 note";
  return notes == 10000 ? "10,000 notes" : "100,000 notes";
}

void AddFlatness(Report& report, const std::string& what, const std::vector<double>& us) {
  double lo = *std::min_element(us.begin(), us.end());
  double hi = *std::max_element(us.begin(), us.end());
  double spread = lo > 0 ? (hi / lo - 1.0) * 100.0 : 0.0;
  report.Add({"scale", what + ": spread over the sizes", spread, "%",
              "slowest against fastest of the three", "within 20%", spread <= 20.0});
}

}  // namespace

void MeasureScale(Report& report) {
  std::vector<std::unique_ptr<BenchHome>> homes;
  for (int64_t notes : kSizes) {
    homes.push_back(std::make_unique<BenchHome>("scale"));
    homes.back()->WriteConfig();
    homes.back()->WriteDorinfo();
    homes.back()->WriteDatabase(notes);
  }
  // The sizes take turns, round after round, so that a warming cache or a busy moment of the
  // machine does not fall on one size alone; each keeps its best round.
  constexpr int kRounds = 5;
  std::vector<double> showNote(kSizes.size(), 1e300), sizeTest(kSizes.size(), 1e300),
      pageStep(kSizes.size(), 1e300);
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
      ScaleTimes t = TimeOneSize(*homes[i]);
      showNote[i] = std::min(showNote[i], t.showNoteUs);
      sizeTest[i] = std::min(sizeTest[i], t.sizeTestUs);
      pageStep[i] = std::min(pageStep[i], t.pageStepUs);
    }
  }
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    report.Add({"scale", "R, current note shown, " + SizeName(kSizes[i]), showNote[i], "us",
                i ? "1 note: " + FormatValue(showNote[0]) + " us" : "", "", std::nullopt});
  AddFlatness(report, "R", showNote);
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    report.Add({"scale", "start-up size test, " + SizeName(kSizes[i]), sizeTest[i], "us",
                i ? "1 note: " + FormatValue(sizeTest[0]) + " us" : "", "", std::nullopt});
  AddFlatness(report, "size test", sizeTest);
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    report.Add({"scale", "BrimSet reader page step, " + SizeName(kSizes[i]), pageStep[i], "us",
                i ? "1 note: " + FormatValue(pageStep[0]) + " us" : "", "", std::nullopt});
  AddFlatness(report, "page step", pageStep);
}

}  // namespace bench
