// The output figures: write calls per screen.
#include "process_groups.h"

#include <string>

#include "process_session.h"

namespace bench {

namespace {

void AddScreen(Report& report, const std::string& screen, LinkMode mode, WriteCounts before,
               WriteCounts after, const std::string& bytes) {
  uint64_t calls = after.calls - before.calls;
  std::size_t painted = PaintedCharacters(bytes);
  report.Add({"output", "write calls for the " + screen + ", " + LinkModeName(mode),
              static_cast<double>(calls), "calls",
              std::to_string(after.bytes - before.bytes) + " bytes, " + std::to_string(painted) +
                  " characters = " + std::to_string(painted) + " calls one per character",
              "<= 2 calls", calls <= 2});
}

}  // namespace

void MeasureOutput(Report& report) {
  for (LinkMode mode : {LinkMode::kStdio, LinkMode::kSocket}) {
    Session s(mode, 1, "output");
    std::string screens[] = {"title screen", "menu", "15-line note display"};
    if (!s.ToTitle()) {
      for (const std::string& screen : screens)
        Unavailable(report, "output", screen + ", " + LinkModeName(mode), s.failure);
      continue;
    }
    s.door->WaitQuiet(300);
    AddScreen(report, screens[0], mode, {}, s.door->Counts(), s.door->Received());

    std::size_t from = s.door->Mark();
    WriteCounts before = s.door->Counts();
    s.door->Send("\r");
    if (s.Expect(kMenuPrompt, from)) {
      s.door->WaitQuiet(300);
      AddScreen(report, screens[1], mode, before, s.door->Counts(),
                s.door->Received().substr(from));
    }
    from = s.door->Mark();
    before = s.door->Counts();
    s.door->Send("R");
    if (s.Expect(kNotePrompt, from)) {
      s.door->WaitQuiet(300);
      AddScreen(report, screens[2], mode, before, s.door->Counts(),
                s.door->Received().substr(from));
    }
    if (!s.ok) Unavailable(report, "output", "screens, " + LinkModeName(mode), s.failure);
    s.End();
  }
}

}  // namespace bench
