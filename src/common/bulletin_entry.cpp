/*
 * Builds the text of one note's entry twice in step, once with colour sequences and once plain.
 * StoredNoteEntry turns a database record into an entry, and ComposeBulletin appends an entry's
 * parts to both texts in display order, ending with the reading pause and the Enter prompt. Layout
 * and colours come from the shared Config at the moment of the call, so Config must be filled in
 * first.
 */
#include "common/bulletin_entry.h"

#include <algorithm>

#include "common/config.h"
#include "common/header_bar.h"
#include "common/pipe_codes.h"
#include "common/rule_shades.h"
#include "common/rules.h"
#include "driver/driver.h"

namespace common {

using formats::kNoteLineSlots;
using formats::NoteRecord;

using driver::Replicate;

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kBlock = '\xFE';
constexpr int kColours = 15;
std::string Fg(int colour) { return AnsiForeground(colour); }

void Both(BulletinText& out, const std::string& text) {
  out.Ansi += text;
  out.Plain += text;
}

void WriteReadingPause(BulletinText& out, int pause) {
  if (pause <= 0) return;
  out.Plain += Replicate(Config.DelayString, pause);
  // The BBS shows a count-down in place: each number is written, paused on, and stepped back
  // over.
  out.Ansi += "\x1b[s\x1b[37;1mReading Pause: " + Fg(Config.ColorUserName);
  for (int n = pause; n >= 1; --n) {
    const std::string digits = std::to_string(n);
    // The cursor steps back by the width of the number: after "10" it moves two columns, "9" then
    // lands on the 1, and ESC[K erases the 0 left behind. This relies on DelayString not moving
    // the cursor.
    out.Ansi +=
        digits + "\x1b[K" + Config.DelayString + "\x1b[" + std::to_string(digits.size()) + "D";
  }
  out.Ansi += "\x1b[u\x1b[K";
}

// A stored line as the plain file had it: the colour sequences pipe codes became taken out
// again (with PipeCodes off there are none), and no escape character left.
std::string PlainOfStored(std::string line) {
  if (Config.PipeCodes != 0) {
    for (int colour = 1; colour <= kColours; ++colour) {
      const std::string seq = Fg(colour);
      // The search resumes at the same index, because the erase has moved the following text
      // there, perhaps another sequence.
      for (std::size_t at = line.find(seq); at != std::string::npos; at = line.find(seq, at))
        line.erase(at, seq.size());
    }
  }
  // Other sequences lose just the escape character, so a stored ESC[2J stays as the text [2J.
  std::erase(line, '\x1b');
  return line;
}

}  // namespace

BulletinText ComposeBulletin(const BulletinEntry& entry, bool filesAreNew) {
  BulletinText out;
  const std::string rule(1, RuleChar());
  const int dark = Config.ColorLinesDark;

  if (!entry.Abortable) Both(out, Config.NoAbortString);
  if (Config.ScreenClears != 0 || filesAreNew) {
    out.Plain += std::string("\f") + kLineEnd;
    out.Ansi += "\x1b[2J";
  }

  out.Ansi += "\x1b[40m" + Fg(dark);
  WriteRuleToFile(out.Ansi, 79);
  out.Plain += Replicate(rule, 79);
  Both(out, kLineEnd);

  out.Ansi += Fg(Config.ColorHeaderText) + AnsiBackground(Config.ColorHeaderBackground);
  Both(out, HeaderBarText(Config.HeaderText) + kLineEnd);

  out.Ansi += Fg(dark) + "\x1b[0;40m";
  WriteRuleToFile(out.Ansi, 79);
  out.Plain += Replicate(rule, 79);
  Both(out, std::string(kLineEnd) + kLineEnd);

  out.Ansi += Fg(Config.ColorUserName) + " " + entry.Name + "\x1b[37;1m ";
  out.Plain += " " + entry.Name + " ";
  Both(out, (entry.UsePair ? entry.Adverb + " " + entry.Verb + ": " : std::string("says: ")) +
                kLineEnd + kLineEnd);

  out.Ansi += Fg(Config.ColorMessageText);
  for (const std::string& line : entry.AnsiLines) out.Ansi += " " + line + kLineEnd;
  for (const std::string& line : entry.PlainLines) out.Plain += " " + line + kLineEnd;
  Both(out, kLineEnd);

  const std::string block(1, kBlock);
  // The fixed parts take 3 + 1 + 1 + 55 + 1 + 1 + 3 = 65 columns, so this rule matches the 79 of
  // the others when time and date together have 14 characters.
  out.Ansi += Fg(dark) + Replicate(rule, 3) + Fg(Config.ColorBlocks) + block +
              Fg(Config.ColorClock) + entry.Time + Fg(Config.ColorBlocks) + block + Fg(dark);
  WriteRuleToFile(out.Ansi, 55);
  out.Ansi += Fg(Config.ColorBlocks) + block + Fg(Config.ColorDate) + entry.Date +
              Fg(Config.ColorBlocks) + block + Fg(dark) + Replicate(rule, 3) + kLineEnd;
  out.Plain += Replicate(rule, 3) + block + entry.Time + block + Replicate(rule, 55) + block +
               entry.Date + block + Replicate(rule, 3) + kLineEnd;

  WriteReadingPause(out, entry.ReadingPause);

  if (Config.UseEnterPrompt != 0) {
    out.Ansi += "\x1b[37;1m                           Press " + Fg(Config.ColorUserName) +
                "ENTER \x1b[37;1mto continue: ";
    out.Plain += "                           Press ENTER to continue: ";
    Both(out, Config.CrString + kLineEnd + kLineEnd);
  }
  // Whoever types the plain file on a terminal gets no escape sequence from it, whatever a
  // caller's name, a note line or a setting held.
  std::erase(out.Plain, '\x1b');
  return out;
}

BulletinEntry StoredNoteEntry(const NoteRecord& note) {
  BulletinEntry entry;
  entry.Name = note.AliasUsed.empty() ? note.AuthorName : note.AliasUsed;
  // "says" with an adverb still counts as a pair: the adverb "softly" gives "softly says: ", while
  // "says" alone takes the fixed text.
  entry.UsePair = !(note.Verb == "says" && note.Adverb.empty());
  entry.Verb = note.Verb;
  entry.Adverb = note.Adverb;
  entry.Time = note.TimeWritten;
  entry.Date = note.DateWritten;
  // The count comes from the record, so it is capped at the slots that exist before it indexes
  // NoteLines.
  const std::size_t count = std::min<std::size_t>(note.LineCount, kNoteLineSlots);
  for (std::size_t k = 0; k < count; ++k) {
    const std::string& line = note.NoteLines[k];
    // An empty line is dropped at the top only; later ones are kept as blank lines of the note.
    if (k == 0 && line.empty()) continue;
    entry.AnsiLines.push_back(line);
    entry.PlainLines.push_back(PlainOfStored(line));
  }
  return entry;
}

}  // namespace common
