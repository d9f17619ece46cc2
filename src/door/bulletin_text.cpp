/*
 * Builds the ANSI and the plain text of one entry side by side, in the order the parts appear in
 * the files. Text common to both goes through Both; colours, rules and note lines are added to
 * each separately, because the ANSI text carries sequences the plain one must not. Nothing goes to
 * disk here: the result holds the two texts, the converted note lines and their count.
 */
#include "door/bulletin_text.h"

#include "common/config.h"
#include "common/pipe_codes.h"
#include "common/rules.h"
#include "door/door_text.h"
#include "driver/driver.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kBlock = '\xFE';
std::string Fg(int colour) { return AnsiForeground(colour); }

void Both(BulletinText& out, const std::string& text) {
  out.Ansi += text;
  out.Plain += text;
}

void WriteReadingPause(BulletinText& out, int pause) {
  if (pause <= 0) return;
  // The plain text can't step the cursor back, so it gets the bare delays, one for each count.
  out.Plain += Replicate(Config.DelayString, pause);
  // The BBS shows a count-down in place: each number is written, paused on, and stepped back
  // over.
  out.Ansi += "\x1b[s\x1b[37;1mReading Pause: " + Fg(Config.ColorUserName);
  // For a pause of 10 the first step writes 10, clears to the line's end, delays and moves back 2
  // columns; the next writes 9, and its clear removes the 0 left from 10.
  for (int n = pause; n >= 1; --n) {
    const std::string digits = std::to_string(n);
    out.Ansi +=
        digits + "\x1b[K" + Config.DelayString + "\x1b[" + std::to_string(digits.size()) + "D";
  }
  out.Ansi += "\x1b[u\x1b[K";
}

}  // namespace

BulletinText ComposeBulletin(const BulletinEntry& entry, bool filesAreNew) {
  BulletinText out;
  const std::string rule = LineChars(1);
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
  const int extent = NoteExtent(entry.Lines, MaxNoteLines());
  for (int k = 1; k <= extent; ++k) {
    const std::string& line = entry.Lines[static_cast<std::size_t>(k - 1)];
    // An empty first line is left out of both texts and its record slot stays empty; a later empty
    // line is written as a blank and a line end.
    if (k == 1 && line.empty()) continue;
    const std::string ansiLine = StripCtrlKX(ConvertPipeCodes(line, true));
    out.Ansi += " " + ansiLine + kLineEnd;
    out.Plain += " " + StripCtrlKX(ConvertPipeCodes(line, false)) + kLineEnd;
    out.RecordLines[static_cast<std::size_t>(k - 1)] = ansiLine;
  }
  out.LineCount = NoteLineCount(entry.Lines, MaxNoteLines());
  Both(out, kLineEnd);

  const std::string block(1, kBlock);
  out.Ansi += Fg(dark) + Replicate(rule, 3) + Fg(Config.ColorBlocks) + block +
              Fg(Config.ColorClock) + entry.Time + Fg(Config.ColorBlocks) + block + Fg(dark);
  WriteRuleToFile(out.Ansi, 55);
  out.Ansi += Fg(Config.ColorBlocks) + block + Fg(Config.ColorDate) + entry.Date +
              Fg(Config.ColorBlocks) + block + Fg(dark) + Replicate(rule, 3) + kLineEnd;
  // The fixed parts take 65 columns (3 + 1 + 1 + 55 + 1 + 1 + 3); the time and date come on top.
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
