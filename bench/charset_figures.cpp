// The character-set figures: a UTF-8 caller beside a code page 437 caller, the same door, the
// same run.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "process_groups.h"
#include "process_session.h"

namespace bench {

namespace {

const std::vector<std::string> kUtf8 = {"--charset=utf8"};

// Echo in the editor for two callers typing in turn, one key each and each first every other
// time, so that both see the same load on the machine: one without --charset (the door's
// bytes), one in UTF-8. A busy machine's stray delays decide a p99, so the keys come in nine
// rounds and each caller keeps its best round's p99 (and median).
void MeasureEchoSideBySide(Report& report) {
  constexpr int kRounds = 9, kKeys = 500;
  Session cp437(LinkMode::kSocket, 1, "charset-cp437");
  Session utf8(LinkMode::kSocket, 1, "charset-utf8", true, kUtf8);
  EditorEcho editors[] = {{cp437}, {utf8}};
  double p99[2] = {1e18, 1e18}, median[2] = {1e18, 1e18};
  bool ok = editors[0].Open() && editors[1].Open();
  int64_t cpuStart[2] = {cp437.door->CpuNs(), utf8.door->CpuNs()};
  for (int round = 0; ok && round < kRounds; ++round) {
    std::vector<double> times[2];
    for (int i = 0; ok && i < kKeys; ++i) {
      for (int turn = 0; ok && turn < 2; ++turn) {
        int e = (i + turn) % 2;
        double us = 0;
        ok = editors[e].Key(&us);
        times[e].push_back(us);
      }
      usleep(2000);  // a typist's pace
    }
    for (int e = 0; e < 2; ++e) {
      p99[e] = std::min(p99[e], Percentile(times[e], 99));
      median[e] = std::min(median[e], Median(times[e]));
    }
  }
  double cpuPerKeyUs[2] = {Us(cp437.door->CpuNs() - cpuStart[0]) / (kRounds * kKeys),
                           Us(utf8.door->CpuNs() - cpuStart[1]) / (kRounds * kKeys)};
  if (!ok) {
    Unavailable(report, "charset", "echo in the editor, utf8 beside cp437",
                cp437.ok ? utf8.failure : cp437.failure);
  } else {
    report.Add({"charset", "keystroke to echo in the editor, utf8, median", median[1], "us",
                "cp437 beside it: " + FormatValue(median[0]) + " us", "", std::nullopt});
    report.Add({"charset", "keystroke to echo in the editor, utf8, p99", p99[1], "us",
                "cp437 beside it: " + FormatValue(p99[0]) + " us", "<= 1.1 x cp437",
                p99[1] <= 1.1 * p99[0]});
    report.Add({"charset", "door CPU per keystroke in the editor, utf8", cpuPerKeyUs[1], "us",
                "cp437 beside it: " + FormatValue(cpuPerKeyUs[0]) + " us", "", std::nullopt});
  }
  cp437.End();
  utf8.End();
}

void MeasureScreenWrites(Report& report) {
  for (LinkMode mode : {LinkMode::kStdio, LinkMode::kSocket}) {
    ScreenWrites cp437 = CountScreenWrites(mode, {});
    ScreenWrites utf8 = CountScreenWrites(mode, kUtf8);
    for (int i = 0; i < 3; ++i) {
      const auto& was = cp437.screens[i];
      const auto& now = utf8.screens[i];
      std::string name = "write calls for the " + kScreenNames[i] + ", utf8, " + LinkModeName(mode);
      if (was.bytes.empty() || now.bytes.empty()) {
        Unavailable(report, "charset", name, cp437.ok ? utf8.failure : cp437.failure);
        continue;
      }
      report.Add({"charset", name, static_cast<double>(now.counts.calls), "calls",
                  std::to_string(now.counts.bytes) +
                      " bytes; cp437: " + std::to_string(was.counts.calls) + " calls, " +
                      std::to_string(was.counts.bytes) + " bytes",
                  "= cp437", now.counts.calls == was.counts.calls});
    }
  }
}

}  // namespace

void MeasureCharset(Report& report) {
  MeasureEchoSideBySide(report);
  MeasureScreenWrites(report);
}

}  // namespace bench
