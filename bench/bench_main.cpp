// brim_bench: every benchmark figure in one run, printed as one table and written as JSON.
//
//   brim_bench [--json=PATH] [--only=GROUP,...] [--idle-seconds=N] [Google Benchmark flags]
//   brim_bench --make-home     writes a home directory with one note, prints its name and stops
//                              (for running a door by hand, under callgrind for instance)
//
// Groups: micro, scale, idle, output, echo, startup, concurrency.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench_home.h"
#include "process_figures.h"
#include "report.h"
#include "scale_figures.h"

namespace {

// Keeps Google Benchmark's results for the table as well as printing them.
class Collector : public benchmark::ConsoleReporter {
 public:
  explicit Collector(bench::Report& report) : report_(report) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      double ns = run.GetAdjustedRealTime() * Multiplier(run.time_unit);
      std::string name = run.benchmark_name();
      std::string ref;
      auto bytes = run.counters.find("bytes_per_second");
      if (bytes != run.counters.end())
        ref = bench::FormatValue(bytes->second.value / 1e6) + " MB/s";
      report_.Add({"micro", name, ns, "ns", ref, "", std::nullopt});
    }
  }

 private:
  static double Multiplier(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1;
    }
  }
  bench::Report& report_;
};

std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string jsonPath;
  std::set<std::string> only;
  bench::ProcessOptions options;
  std::vector<char*> benchArgs = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--make-home") {
      bench::BenchHome home("home");
      home.WriteConfig();
      home.WriteDorinfo();
      home.WriteDatabase(1);
      home.Keep();
      std::printf("%s\n", home.Dir().c_str());
      return 0;
    }
    if (arg.rfind("--json=", 0) == 0) {
      jsonPath = arg.substr(7);
    } else if (arg.rfind("--only=", 0) == 0) {
      std::stringstream groups(arg.substr(7));
      for (std::string g; std::getline(groups, g, ',');) only.insert(g);
    } else if (arg.rfind("--idle-seconds=", 0) == 0) {
      options.idleSeconds = std::stoi(arg.substr(15));
    } else {
      benchArgs.push_back(argv[i]);
    }
  }
  auto wanted = [&](const std::string& group) { return only.empty() || only.count(group) > 0; };

  bench::Report report;
  if (wanted("micro")) {
    int n = static_cast<int>(benchArgs.size());
    benchmark::Initialize(&n, benchArgs.data());
    Collector collector(report);
    benchmark::RunSpecifiedBenchmarks(&collector);
  }
  if (wanted("scale")) bench::MeasureScale(report);
  options.groups = only;
  bench::MeasureProcesses(report, options);

  std::string table = report.Table();
  std::printf("\n%s", table.c_str());
  int missed = 0;
  for (const bench::Figure& f : report.Figures())
    if (f.met && !*f.met) ++missed;
  std::printf("\n%d target%s missed.\n", missed, missed == 1 ? "" : "s");
  if (!jsonPath.empty()) {
    std::ofstream out(jsonPath, std::ios::trunc);
    out << report.Json(UtcNow());
    if (!out) std::fprintf(stderr, "brim_bench: cannot write %s\n", jsonPath.c_str());
  }
  return 0;
}
