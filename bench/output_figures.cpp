// The output figures: write calls per screen.
#include "process_groups.h"

#include <string>

#include "process_session.h"

namespace bench {

// Walks one door through the three screens and takes each screen's share from running totals.
// After a timeout the screens not reached keep empty bytes, which MeasureOutput reports as not
// measured.
ScreenWrites CountScreenWrites(LinkMode mode, const std::vector<std::string>& extraArgs) {
  ScreenWrites w;
  Session s(mode, 1, "output", true, extraArgs);
  if (!s.WaitFor(kTitlePrompt)) {
    w.failure = s.failure;
    s.End();
    return w;
  }
  s.door->WaitQuiet(300);
  // Nothing precedes the title screen, so the totals since the start are its own counts.
  w.screens[0] = {s.door->Counts(), s.door->Received()};
  const std::pair<std::string, std::string> steps[] = {{"\r", kMenuPrompt}, {"R", kNotePrompt}};
  for (int i = 0; i < 2; ++i) {
    // Both marks are taken before the key is sent: with 5 calls before and 7 after, the screen
    // cost 2.
    const std::size_t from = s.door->Received().size();
    WriteCounts before = s.door->Counts();
    s.Send(steps[i].first);
    if (!s.WaitFor(steps[i].second)) break;
    // Output may still follow the prompt, and the writes that carry it belong to this screen too.
    s.door->WaitQuiet(300);
    WriteCounts after = s.door->Counts();
    w.screens[i + 1] = {{after.calls - before.calls, after.bytes - before.bytes},
                        s.door->Received().substr(from)};
  }
  w.ok = s.ok;
  w.failure = s.failure;
  s.End();
  return w;
}

void MeasureOutput(Report& report) {
  for (LinkMode mode : {LinkMode::kStdio, LinkMode::kSocket}) {
    ScreenWrites w = CountScreenWrites(mode, {});
    for (int i = 0; i < 3; ++i) {
      if (w.screens[i].bytes.empty()) {
        Unavailable(report, "output", kScreenNames[i] + ", " + LinkModeName(mode), w.failure);
        continue;
      }
      const ScreenWrites::Screen& screen = w.screens[i];
      std::size_t painted = PaintedCharacters(screen.bytes);
      // The painted count shows what a door writing one character per call would need, beside the
      // real number.
      report.Add({"output", "write calls for the " + kScreenNames[i] + ", " + LinkModeName(mode),
                  static_cast<double>(screen.counts.calls), "calls",
                  std::to_string(screen.counts.bytes) + " bytes, " + std::to_string(painted) +
                      " characters = " + std::to_string(painted) + " calls one per character",
                  "<= 2 calls", screen.counts.calls <= 2});
    }
  }
}

}  // namespace bench
