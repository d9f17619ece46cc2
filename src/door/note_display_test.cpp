/*
 * Plays whole door sessions from scripted answers and checks what reading the current note sends
 * to the caller. A test stores its notes in BRIMLET.DAT if it needs one and queues an answer for
 * each prompt, all before Run, which plays the session to its end. The assertions then search the
 * sent bytes, stripped of ANSI sequences where colours don't matter, and in places the door's log
 * or simulated clock.
 */
#include "door/note_display.h"

#include <gtest/gtest.h>

#include "formats/note_record.h"
#include "support/door_test_util.h"

namespace door {

using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

using door_test::DoorRun;
using door_test::WithoutAnsi;

// Appends by writing the old bytes back with the new record behind them, so the note stored last
// ends the file.
void StoreNote(DoorRun& run, const NoteRecord& note) {
  NoteBytes bytes = note.ToBytes();
  door_test::WriteFile(run.Home("BRIMLET.DAT"), FileBytes(run.Home("BRIMLET.DAT")) +
                                                    std::string(bytes.begin(), bytes.end()));
}

NoteRecord Note(const std::string& alias, const std::string& adverb, const std::string& verb) {
  NoteRecord note = NewNoteRecord("Brimlet", "0.60");
  note.AuthorName = "Ann Author";
  note.AliasUsed = alias;
  note.Adverb = adverb;
  note.Verb = verb;
  note.NoteLines[0] = "First line";
  // Carries its own colour sequences, so a test can tell whether they reach the caller unchanged.
  note.NoteLines[1] = "\x1b[1;31mRed\x1b[0;37m second";
  note.LineCount = 2;
  note.DateWritten = "12-31-99";
  note.TimeWritten = "11:59p";
  return note;
}

// Reads the current note once, then quits.
std::string ReadOnce(DoorRun& run) {
  run.caller().When("Enter", "\r");
  run.keys().When("Make A Selection", "R");
  run.keys().When("ENTER to continue: ", "x\r");
  run.keys().When("Make A Selection", "Q");
  // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_EQ(run.Run(), 0) << run.Report();
  return run.caller().Sent();
}

TEST(NoteDisplay, WithoutANoteSaysSoAndLogsNothing) {
  DoorRun run;
  run.keys().When("To Continue", "\r");
  run.keys().When("Make A Selection", "R");
  run.keys().When("in order to read it!", "Q");
  int64_t before = run.pc().simClock().MonotonicMs();
  ASSERT_EQ(run.Run(), 0);
  EXPECT_NE(WithoutAnsi(run.caller().Sent())
                .find("\r\n\r\n   A Note must exist in order to read it!\r\n"),
            std::string::npos);
  // The refusal must stay up for at least two seconds, measured on the simulated clock.
  EXPECT_GE(run.pc().simClock().MonotonicMs() - before, 2000);
  EXPECT_EQ(run.Log().find("browsed"), std::string::npos);
}

TEST(NoteDisplay, ShowsTheStoredNoteAsItWasSaved) {
  struct Case {
    NoteRecord note;
    std::string saysLine;  // with the colours of name and expression
  };
  // An empty alias falls back to the author's name. With an adverb the line ends at the colon;
  // without one a blank follows it.
  const std::vector<Case> cases = {
      {Note("Ghost", "happily", "murmurs"),
       "\x1b[1;33;40m Ghost\x1b[1;37;40m happily murmurs:\r\n\r\n"},
      {Note("", "", "says"), "\x1b[1;33;40m Ann Author\x1b[1;37;40m says: \r\n\r\n"},
  };
  for (const Case& c : cases) {
    DoorRun run;
    // An older record goes in first, so showing the first record instead of the last would fail
    // the test.
    StoreNote(run, Note("Older", "", "says"));
    StoreNote(run, c.note);
    std::string sent = ReadOnce(run);
    EXPECT_NE(sent.find(c.saysLine), std::string::npos) << c.note.AliasUsed;
    std::string text = WithoutAnsi(sent);
    EXPECT_EQ(text.find("Older"), std::string::npos);
    // The lines in the message colour, their own sequences sent as they are.
    EXPECT_NE(sent.find(" First line\r\n \x1b[1;31mRed\x1b[0;37m second\r\n"), std::string::npos);
    // The bottom rule: 3 + 1 + 6 + 1 + 55 + 1 + 8 + 1 + 3 = 79 columns, with the stored time and
    // date.
    std::size_t rule = text.find(
        "\xC4\xC4\xC4\xFE"
        "11:59p\xFE");
    // Fatal, because substr would throw on npos.
    ASSERT_NE(rule, std::string::npos);
    std::string line = text.substr(rule, text.find("\r\n", rule) - rule);
    EXPECT_EQ(line,
              "\xC4\xC4\xC4\xFE"
              "11:59p\xFE" +
                  std::string(55, '\xC4') +
                  "\xFE"
                  "12-31-99\xFE\xC4\xC4\xC4");
    EXPECT_NE(text.find("                           Press ENTER to continue: "), std::string::npos);
    EXPECT_NE(run.Log().find(": John Doe browsed current note\r\n"), std::string::npos);
  }
}

TEST(NoteDisplay, HeaderBarCarriesTheSysopsHeaderText) {
  DoorRun run;
  run.config().HeaderText = "0123456789";
  StoreNote(run, Note("", "", "says"));
  std::string text = WithoutAnsi(ReadOnce(run));
  // The padding fills the bar to 79 columns: 15 + 53 + 10 + 1.
  EXPECT_NE(text.find(" Brimlet v0.60 " + std::string(53, ' ') + "0123456789 \r\n"),
            std::string::npos);
}

TEST(NoteDisplay, ANoteOfNoLinesAndADamagedLineCount) {
  for (uint16_t count : {0, 999}) {
    DoorRun run;
    NoteRecord note = Note("", "", "says");
    // Fills every slot, so the number of lines shown depends on LineCount alone.
    for (auto& line : note.NoteLines) line = "L";
    note.LineCount = count;
    StoreNote(run, note);
    std::string text = WithoutAnsi(ReadOnce(run));
    // The 10 skips the searched text itself: six characters and two line ends.
    std::size_t from = text.find("says: \r\n\r\n") + 10;
    std::size_t to = text.find("\xC4\xC4\xC4\xFE", from);
    std::string lines = text.substr(from, to - from);
    std::size_t shown = 0;
    for (std::size_t at = lines.find(" L\r\n"); at != std::string::npos;
         at = lines.find(" L\r\n", at + 1))
      ++shown;
    // A count of 999 is cut to the record's 15 slots.
    EXPECT_EQ(shown, count == 0 ? 0u : 15u);
  }
}

}  // namespace

}  // namespace door
