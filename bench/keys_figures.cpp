// The key figures: the system calls of one keystroke in the editor, a flood of input on stdio
// beside the same on a socket, and the time from a hang-up to the door's end.
#include <unistd.h>

#include <string>
#include <vector>

#include "process_groups.h"
#include "process_session.h"

namespace bench {

namespace {

// Reads and writes on the link for each keystroke in the editor, typed at a typist's pace.
void MeasureCallsPerKey(Report& report, LinkMode mode) {
  constexpr int kKeys = 200;
  const std::string name = "link reads + writes per keystroke in the editor, " + LinkModeName(mode);
  Session s(mode, 1, "keys");
  EditorEcho editor{s};
  if (!editor.Open()) {
    Unavailable(report, "keys", name, s.failure);
    s.End();
    return;
  }
  const WriteCounts before = s.door->Counts();
  for (int i = 0; i < kKeys; ++i) {
    double us = 0;
    if (!editor.Key(&us)) break;
    usleep(2000);
  }
  if (!s.ok) {
    Unavailable(report, "keys", name, s.failure);
    s.End();
    return;
  }
  const WriteCounts after = s.door->Counts();
  const double reads = static_cast<double>(after.reads - before.reads) / kKeys;
  const double writes = static_cast<double>(after.calls - before.calls) / kKeys;
  report.Add({"keys", name, reads + writes, "calls",
              FormatValue(reads) + " reads, " + FormatValue(writes) +
                  " writes; a plain echo: 1 read, 1 write",
              "<= 1 read and 1 write", reads <= 1.0 && writes <= 1.0});
}

// Seconds for the door to take `mib` MiB of keys it ignores at the menu, and its farewell after.
double FloodSeconds(LinkMode mode, int mib, std::string* failure) {
  Session s(mode, 1, "flood", false);
  if (!s.Walk(kToTheMenu)) {
    *failure = s.failure;
    s.End();
    return -1;
  }
  s.door->WaitQuiet(300);
  const std::string chunk(1 << 20, 'x');
  const int64_t start = NowNs();
  for (int i = 0; i < mib; ++i) s.door->Send(chunk);
  s.Send("Q");
  const bool ended = s.WaitFor(kFarewell, 600000);
  const double seconds = static_cast<double>(NowNs() - start) / 1e9;
  if (!ended) *failure = s.failure;
  s.End();
  return ended ? seconds : -1;
}

void MeasureFlood(Report& report) {
  constexpr int kMiB = 100;
  std::string failure;
  const double socket = FloodSeconds(LinkMode::kSocket, kMiB, &failure);
  const double stdio = socket < 0 ? -1 : FloodSeconds(LinkMode::kStdio, kMiB, &failure);
  const std::string name = "a flood of " + std::to_string(kMiB) + " MiB of keys at the menu, stdio";
  if (stdio < 0) {
    Unavailable(report, "keys", name, failure);
    return;
  }
  report.Add({"keys", name, stdio, "s", "socket: " + FormatValue(socket) + " s", "< 2 x socket",
              stdio < 2 * socket});
}

// From the caller's hang-up at the menu to the end of the door's process: the door's own
// one-second pause after "Carrier LOST!", and nothing else to wait for.
// With --no-pauses that pause goes, and a node is free within milliseconds.
void MeasureHangUp(Report& report, LinkMode mode, bool noPauses) {
  const std::string name = "hang-up at the menu to the door's end, " +
                           std::string(noPauses ? "--no-pauses, " : "") + LinkModeName(mode);
  Session s(mode, 1, "hangup", false,
            noPauses ? std::vector<std::string>{"--no-pauses"} : std::vector<std::string>{});
  if (!s.Walk(kToTheMenu)) {
    Unavailable(report, "keys", name, s.failure);
    s.End();
    return;
  }
  s.door->WaitQuiet(300);
  const int64_t start = NowNs();
  s.door->HangUp();
  while (s.door->Running() && NowNs() - start < 10000000000LL) usleep(200);
  const double ms = Ms(NowNs() - start);
  s.End();
  if (noPauses) {
    report.Add({"keys", name, ms, "ms", "the pause after \"Carrier LOST!\" skipped", "<= 50 ms",
                ms <= 50.0});
  } else {
    report.Add({"keys", name, ms, "ms", "the door's own pause after \"Carrier LOST!\": 1000 ms",
                "<= 1050 ms", ms <= 1050.0});
  }
}

}  // namespace

void MeasureKeys(Report& report) {
  for (LinkMode mode : {LinkMode::kSocket, LinkMode::kStdio}) MeasureCallsPerKey(report, mode);
  for (bool noPauses : {false, true})
    for (LinkMode mode : {LinkMode::kSocket, LinkMode::kStdio})
      MeasureHangUp(report, mode, noPauses);
  MeasureFlood(report);
}

}  // namespace bench
