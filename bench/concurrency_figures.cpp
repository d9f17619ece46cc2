// The concurrency figures: doors saving side by side on one home directory.
#include "process_groups.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/note_record.h"
#include "process_session.h"
#include "support/file_text.h"

using formats::kNoteRecordSize;
using formats::NoteBytes;
using formats::NoteRecord;

namespace bench {

namespace {

// The fixed waits of one save: 300 ms after "Saving Message..." and 500 ms after
// "Message Saved!".
constexpr double kSaveWaitsS = 0.8;

// A Saver types by these two numbers and the checks expect them: 16 doors should leave 16 x 5 = 80
// records of 3 lines each.
constexpr int kNotesPerDoor = 5;
constexpr int kLinesPerNote = 3;

std::string NoteLine(int door, int note, int line) {
  return "note " + std::to_string(note) + " of door " + std::to_string(door) + " line " +
         std::to_string(line) + " xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
}

// Drives one door through its saves, one step at a time; false once the door has stopped
// answering as expected.
struct Saver {
  int number;
  std::unique_ptr<DoorProcess> door;
  int note = 1, line = 0;
  enum class Step { kTitle, kMenu, kLine, kSave, kDone, kFailed } step = Step::kTitle;
  // Both stay 0 until their moment comes, and MeasureConcurrency() reads 0 as never reached.
  int64_t firstEntryNs = 0, lastSaveNs = 0;  // the first E sent; the menu back after the last save

  // Takes at most one step per call and returns at once while the awaited prompt is missing, so
  // one thread can drive many doors. A note goes through kMenu, four rounds of kLine and kSave,
  // then back to kMenu.
  void Advance() {
    switch (step) {
      case Step::kTitle:
        if (!Found(kTitlePrompt)) return;
        Next(Step::kMenu, "\r");
        return;
      case Step::kMenu:
        if (!Found(kMenuPrompt)) return;
        // kSave has already raised the number, so with 5 notes this holds at the sixth menu. That
        // menu shows the door is through with the fifth save, hence the clock is read here, before
        // Q.
        if (note > kNotesPerDoor) {
          lastSaveNs = NowNs();
          Next(Step::kDone, "Q");
          return;
        }
        if (note == 1) firstEntryNs = NowNs();
        line = 0;
        Next(Step::kLine, "E");
        return;
      case Step::kLine:
        if (!Found(kLinePrompt)) return;
        ++line;
        // Prompts 1 to 3 get text; the fourth gets a bare return, which ends the entry and brings
        // the save question.
        if (line <= kLinesPerNote) {
          Next(Step::kLine, NoteLine(number, note, line) + "\r");
        } else {
          Next(Step::kSave, "\r");
        }
        return;
      case Step::kSave:
        if (!Found(kSavePrompt)) return;
        ++note;
        Next(Step::kMenu, "Y");
        return;
      case Step::kDone:
      case Step::kFailed: return;
    }
  }
  // Whether the text came since the keys of the last step, reading nothing more.
  bool Found(const std::string& text) { return door->Caller().WaitFor(text, 0); }
  // Old output is skipped before the keys go out: kLine waits for the same prompt several times,
  // and the one just answered must not count again. Sending first could skip a quick reply.
  void Next(Step next, const std::string& keys) {
    door->Caller().SkipToNow();
    step = next;
    door->Send(keys);
  }
};

struct NoteCheck {
  int64_t records = 0;
  int lost = 0, torn = 0, doubled = 0;
};

// Reads the database back and tallies each (door, note) pair found whole, in whatever order the
// records stand. Doors count from 0 and notes from 1, as the Savers typed them. A note whose only
// record is torn counts as lost too.
NoteCheck CheckDatabase(const std::string& path, int doors) {
  NoteCheck check;
  const std::string bytes = FileBytes(path);
  // Bytes after the last full record count as one torn record; the division below rounds down and
  // leaves them out.
  if (bytes.size() % kNoteRecordSize != 0) ++check.torn;
  check.records = static_cast<int64_t>(bytes.size() / kNoteRecordSize);
  std::map<std::pair<int, int>, int> seen;
  for (int64_t r = 0; r < check.records; ++r) {
    NoteBytes raw{};
    std::copy_n(bytes.begin() + r * static_cast<int64_t>(kNoteRecordSize), kNoteRecordSize,
                raw.begin());
    NoteRecord note = NoteRecord::FromBytes(raw);
    int door = -1, number = -1;
    bool whole = note.LineCount == kLinesPerNote;
    for (int l = 1; whole && l <= kLinesPerNote; ++l) {
      int n = 0, d = 0, line = 0;
      const std::string& text = note.NoteLines[static_cast<std::size_t>(l - 1)];
      if (std::sscanf(text.c_str(), "note %d of door %d line %d", &n, &d, &line) != 3 ||
          text != NoteLine(d, n, line) || line != l || (l > 1 && (n != number || d != door)))
        whole = false;
      number = n;
      door = d;
    }
    if (!whole) {
      ++check.torn;
      continue;
    }
    ++seen[{door, number}];
  }
  for (int d = 0; d < doors; ++d) {
    for (int n = 1; n <= kNotesPerDoor; ++n) {
      auto it = seen.find({d, n});
      // A note found three times adds 2 to doubled; one never found adds 1 to lost.
      if (it == seen.end()) ++check.lost;
      else if (it->second > 1) check.doubled += it->second - 1;
    }
  }
  return check;
}

// The plain bulletin, which gathers every note (MULTI mode): each note's lines must stand
// together, in order, once.
NoteCheck CheckBulletin(const std::string& path, int doors) {
  NoteCheck check;
  const std::string text = FileBytes(path);
  std::map<std::pair<int, int>, int> seen;
  // The line number that may come next; 1 means that no note is open. The other two name the open
  // note.
  int door = -1, number = -1, expected = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Steps over the CR LF; after a last line without one this lands past the end and stops the
    // loop.
    at = end + 2;
    int n = 0, d = 0, l = 0;
    // Other text may stand between notes but not inside one. The blank in the format matches any
    // white space, even none, so the exact single blank is left to the comparison below.
    if (line.empty() || std::sscanf(line.c_str(), " note %d of door %d line %d", &n, &d, &l) != 3) {
      if (expected != 1) ++check.torn;  // a note cut off by something else
      expected = 1;
      continue;
    }
    ++check.records;
    if (line != " " + NoteLine(d, n, l) || l != expected || (l > 1 && (n != number || d != door))) {
      ++check.torn;
      expected = 1;
      continue;
    }
    door = d;
    number = n;
    if (l == kLinesPerNote) {
      ++seen[{d, n}];
      expected = 1;
    } else {
      expected = l + 1;
    }
  }
  // Up to here lines were counted: 15 lines make 5 notes.
  check.records /= kLinesPerNote;
  for (int d = 0; d < doors; ++d) {
    for (int n = 1; n <= kNotesPerDoor; ++n) {
      auto it = seen.find({d, n});
      if (it == seen.end()) ++check.lost;
      else if (it->second > 1) check.doubled += it->second - 1;
    }
  }
  return check;
}

}  // namespace

// Each door count gets a fresh home, and one thread drives all its doors. The single door must run
// first, since its rate is the base of the ideal shown for 4 and 16.
void MeasureConcurrency(Report& report) {
  double single = 0;
  for (int doors : {1, 4, 16}) {
    BenchHome home("concurrency");
    // A Saver answers only the title, menu, line and save prompts; a door that asked anything else
    // would stall until the deadline.
    home.config().PickAlias = 0;
    home.config().GetRaAlias = 0;
    home.config().DefinedEmotion = 0;
    home.config().BulletinMode = 2;  // MULTI: the bulletin gathers every note
    home.WriteConfig();
    home.WriteDorinfo();
    std::vector<Saver> savers;
    int64_t start = NowNs();
    for (int d = 0; d < doors; ++d) {
      Saver s;
      s.number = d;
      s.door = std::make_unique<DoorProcess>(
          DoorProgram(), home.Dir(), home.DropDir(), LinkMode::kSocket,
          home.Path("door-stderr-" + std::to_string(d) + ".txt"));
      savers.push_back(std::move(s));
    }
    int64_t deadline = NowNs() + 120LL * 1000000000;
    for (;;) {
      bool busy = false;
      std::vector<pollfd> fds;
      for (Saver& s : savers) {
        if (s.step == Saver::Step::kDone || s.step == Saver::Step::kFailed) continue;
        busy = true;
        fds.push_back({s.door->CallerFd(), POLLIN, 0});
      }
      if (!busy || NowNs() > deadline) break;
      // The 100 ms limit brings the loop round even when no door sends, so that a dead door and
      // the deadline are still noticed.
      poll(fds.data(), fds.size(), 100);
      for (Saver& s : savers) {
        if (s.step == Saver::Step::kDone || s.step == Saver::Step::kFailed) continue;
        s.door->ReadSome(0);
        s.Advance();
        // After Q an exit is expected, so only a door that ends before kDone has failed.
        if (s.step != Saver::Step::kDone && !s.door->Running()) s.step = Saver::Step::kFailed;
      }
    }
    for (Saver& s : savers) s.door->Finish(5000);
    // The saving itself: from the first door's first E to the last door's last save, without
    // the start-ups and farewells around it.
    int64_t first = 0, last = 0;
    for (Saver& s : savers) {
      if (s.firstEntryNs && (!first || s.firstEntryNs < first)) first = s.firstEntryNs;
      last = std::max(last, s.lastSaveNs);
    }
    double seconds = last > first ? static_cast<double>(last - first) / 1e9
                                  : static_cast<double>(NowNs() - start) / 1e9;
    NoteCheck check = CheckDatabase(home.DatabasePath(), doors);
    int failed = 0;
    for (Saver& s : savers)
      if (s.step != Saver::Step::kDone) ++failed;
    // Taken from the file and not from the Savers' progress: 4 doors with 2 notes lost have saved
    // 4 x 5 - 2 = 18.
    int saved = doors * kNotesPerDoor - check.lost;
    double rate = saved / seconds;
    if (doors == 1) single = rate;
    // A save's own time: one door's whole round (E, the lines, the save) less its 0.8 s of
    // fixed waits, averaged over the doors; it grows when the doors wait for one another.
    std::vector<double> perSaveMs;
    // A round of 5 s for 5 notes is 1000 ms a save, 200 ms of it beyond the waits. Doors that
    // never reached the last menu are left out.
    for (Saver& s : savers)
      if (s.lastSaveNs > s.firstEntryNs && s.firstEntryNs)
        perSaveMs.push_back(Ms(s.lastSaveNs - s.firstEntryNs) / kNotesPerDoor - kSaveWaitsS * 1e3);
    std::string label = std::to_string(doors) + (doors == 1 ? " door" : " doors");
    if (failed == doors) {
      Unavailable(report, "concurrency", label + " saving",
                  "the doors never reached the end of a save");
      continue;
    }
    report.Add({"concurrency", "notes saved per second, " + label, rate, "notes/s",
                doors == 1 ? "0.8 s of fixed waits per save"
                           : "ideal: " + FormatValue(single * doors) + " (" +
                                 std::to_string(doors) + " x 1 door)",
                "", std::nullopt});
    report.Add({"concurrency", "one save beyond its fixed waits, " + label, Median(perSaveMs), "ms",
                "median over the doors; keystrokes and round trips included", "", std::nullopt});
    std::string detail = std::to_string(check.records) + " records, " + std::to_string(check.lost) +
                         " lost, " + std::to_string(check.torn) + " torn, " +
                         std::to_string(check.doubled) + " doubled";
    if (failed) detail += ", " + std::to_string(failed) + " doors stalled";
    // The record count is tested too, because a whole record with an unexpected door or note
    // number raises none of the three tallies.
    bool sound = check.lost == 0 && check.torn == 0 && check.doubled == 0 &&
                 check.records == doors * kNotesPerDoor;
    report.Add({"concurrency", "notes lost or torn, " + label,
                static_cast<double>(check.lost + check.torn + check.doubled), "notes", detail, "0",
                sound});
    NoteCheck bulletin = CheckBulletin(home.Path(home.config().BulletinFile + ".asc"), doors);
    bool whole = bulletin.lost == 0 && bulletin.torn == 0 && bulletin.doubled == 0;
    report.Add({"concurrency", "bulletin notes lost or torn, " + label,
                static_cast<double>(bulletin.lost + bulletin.torn + bulletin.doubled), "notes",
                std::to_string(bulletin.records) + " notes in the plain bulletin, " +
                    std::to_string(bulletin.lost) + " lost, " + std::to_string(bulletin.torn) +
                    " torn, " + std::to_string(bulletin.doubled) + " doubled",
                "0", whole});
  }
}

}  // namespace bench
