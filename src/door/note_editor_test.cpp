#include "door/note_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "door/input_field.h"
#include "door/main_menu.h"
#include "door/note_database.h"
#include "door/status_bar.h"
#include "platform/dos/errors.h"
#include "support/note_editor_fixture.h"

namespace door {

using driver::PositionCursor;

using common::Config;
using common::PutText;
using common::TimeString24;

namespace {

class EditLineTest : public NoteScenario {
 protected:
  // Edits line from column 8 of row 6, as the editor's first note line, with the caller's keys.
  std::string Edit(std::string line, const std::string& keys, std::string* carry = nullptr) {
    PositionCursor(1, 6);
    PutText("[01]-> ");
    link_->ClearSent();
    link_->Type(keys);
    std::string wrapped = "left over";
    EditNoteLine(kNoteLineWidth, true, line, wrapped);
    if (carry) *carry = wrapped;
    return line;
  }
};

TEST_F(EditLineTest, WrapsTheLastWordOfAFullLine) {
  const std::string a56(56, 'a'), a71(71, 'a');
  const struct {
    std::string start, keys, line, carry;
  } cases[] = {
      {a56 + " quick brown fo", "x", a56 + " quick brown", "fox"},
      {a71, "b", a71, "b"},  // no blank: the character alone moves
      {a56 + " quick brown fo", " ", a56 + " quick brown fo", ""},  // a blank just ends the line
      {" " + std::string(70, 'a'), "b", " " + std::string(70, 'a'), "b"},  // never left empty
      {"", "hi\r", "hi", ""},
      {"", "\b\bok\r", "ok", ""},  // backspace on an empty line does nothing
      {"abc", "\b\r", "ab", ""},   // the line may arrive holding a carry
  };
  for (const auto& c : cases) {
    std::string carry;
    EXPECT_EQ(Edit(c.start, c.keys, &carry), c.line) << c.start << " + " << c.keys;
    EXPECT_EQ(carry, c.carry) << c.start << " + " << c.keys;
  }
}

TEST_F(EditLineTest, ErasesTheMovedWordFromTheScreen) {
  Edit(std::string(56, 'a') + " quick brown fo", "x");
  const std::string& sent = link_->Sent();
  EXPECT_NE(sent.find(" fo\b \b\b \b\r\n"), std::string::npos) << sent;
  EXPECT_EQ(pc_.screen().RowText(6).substr(7, 71), std::string(56, 'a') + " quick brown   ");
}

TEST_F(EditLineTest, StoresControlCodesOnlyWhenAllowed) {
  const struct {
    uint8_t key;
    bool plain, allowed;  // stored for a caller; with CtrlCodesAllowed or for a sysop
  } cases[] = {{1, false, true}, {27, false, true},     {12, false, true}, {24, false, false},
               {28, true, true}, {127 + 1, true, true}, {255, true, true}};
  for (const auto& c : cases) {
    const std::string key(1, static_cast<char>(c.key));
    for (int mode = 0; mode < 3; ++mode) {
      Config.CtrlCodesAllowed = mode == 1;
      DoorState.SecurityLevel = mode == 2 ? Config.SysopSecurity : 100;
      const bool stored = mode == 0 ? c.plain : c.allowed;
      EXPECT_EQ(Edit("", "a" + key + "\r"), stored ? "a" + key : "a")
          << "key " << int(c.key) << " mode " << mode;
    }
  }
}

// A caller whose keys come translated from UTF-8 hears a bell for each control refused, where
// it would otherwise vanish without a trace; any other caller's is ignored in silence.
TEST_F(EditLineTest, RefusedControlsRingABellForACallerTypingUtf8) {
  const struct {
    std::string keys, line;
    bool refused;
  } cases[] = {{"\x01", "a", true}, {"\x18", "a", true},      {"\x1b[A", "a", true},
               {"\x1a", "a", true}, {"\x1c", "a\x1c", false}, {"\x82", "a\x82", false},
               {"\b", "", false}};
  for (bool utf8 : {false, true}) {
    link_->SetTypingFromUtf8(utf8);
    for (const auto& c : cases) {
      SCOPED_TRACE("utf8 " + std::to_string(utf8) + " key " +
                   std::to_string(static_cast<uint8_t>(c.keys[0])));
      EXPECT_EQ(Edit("", "a" + c.keys + "\r"), c.line);
      EXPECT_EQ(link_->Sent().find('\a') != std::string::npos, utf8 && c.refused);
    }
  }
  // Where control codes are taken they are characters, and nothing is refused.
  Config.CtrlCodesAllowed = 1;
  EXPECT_EQ(Edit("", "a\x01\r"), "a\x01");
  EXPECT_EQ(link_->Sent().find('\a'), std::string::npos);
}

// A terminal's cursor and function keys are one key each, ignored as a control code is, so no
// "[A" reaches the note; where control codes are taken they are stored as typed.
TEST_F(EditLineTest, KeySequencesAreIgnoredWhereControlCodesAre) {
  const std::string keys = "ab\x1b[Dc\x1bOPd\x1b[11~\r";
  for (int mode = 0; mode < 3; ++mode) {
    Config.CtrlCodesAllowed = mode == 1;
    DoorState.SecurityLevel = mode == 2 ? Config.SysopSecurity : 100;
    EXPECT_EQ(Edit("", keys), mode == 0 ? "abcd" : "ab\x1b[Dc\x1bOPd\x1b[11~") << mode;
  }
}

TEST_F(EditLineTest, TabsStopEveryEightColumnsUpToColumn72) {
  const struct {
    std::size_t before, after;
  } cases[] = {{0, 8}, {3, 8}, {8, 16}, {62, 64}, {63, 64}, {64, 64}, {70, 70}};
  for (const auto& c : cases) {
    const std::string text(c.before, 'x');
    EXPECT_EQ(Edit(text, "\t\r"), text + std::string(c.after - c.before, ' ')) << c.before;
  }
}

TEST_F(EditLineTest, TakesLocalKeysFirstAndIgnoresExtendedOnes) {
  pc_.simKeyboard().TypeExtended(plat::kScanUp);
  pc_.simKeyboard().Type("L");
  EXPECT_EQ(Edit("", "r\r"), "Lr");
}

// A line whose carrier is still there at the door's own check and gone at the editor's test
// right after it: from a moment of virtual time on, the second carrier test finds it gone.
class DroppingLink : public sim::SimLink {
 public:
  explicit DroppingLink(plat::Clock& clock) : clock_(clock) {}
  bool Carrier() override {
    if (armed_ && clock_.MonotonicMs() >= fromMs_ && ++checks_ > 1) DropCarrier();
    return sim::SimLink::Carrier();
  }
  void Arm(int64_t fromMs = 0) {
    armed_ = true;
    fromMs_ = fromMs;
  }

 private:
  plat::Clock& clock_;
  bool armed_ = false;
  int64_t fromMs_ = 0;
  int checks_ = 0;
};

class EditorCarrierTest : public NoteScenario {
 protected:
  void AttachCaller() override {
    auto link = std::make_unique<DroppingLink>(pc_.clock());
    dropping_ = link.get();
    link_ = link.get();
    pc_.AttachLink(std::move(link));
  }

  void ExpectCarrierLostWithExitCode5() {
    std::string line = "typed", carry;
    try {
      EditNoteLine(kNoteLineWidth, true, line, carry);
      FAIL() << "the editor returned";
    } catch (const plat::ProgramExit& e) {
      EXPECT_EQ(e.code, 5);
    }
    bool shown = false;
    for (int row = 1; row <= plat::kRows; ++row) {
      const std::size_t at = pc_.screen().RowText(row).find("CARRIER LOST!");
      if (at == std::string::npos) continue;
      shown = true;
      EXPECT_EQ(pc_.screen().AttrAt(static_cast<int>(at) + 1, row), 14);  // yellow on black
    }
    EXPECT_TRUE(shown);
  }

  DroppingLink* dropping_ = nullptr;
};

TEST_F(EditorCarrierTest, CarrierLostInsideTheEditorEndsWithExitCode5) {
  dropping_->Arm();
  ExpectCarrierLostWithExitCode5();
}

// The minutes counted while the caller sits idle in the line come after both carrier tests of
// a pass, so a carrier that drops between them still ends the editor with its own exit code.
TEST_F(EditorCarrierTest, CarrierLostAfterTheCallerIdledEndsWithExitCode5) {
  const int64_t idleMs = 150000;
  dropping_->Arm(pc_.clock().MonotonicMs() + idleMs);
  ExpectCarrierLostWithExitCode5();
  EXPECT_GE(pc_.clock().MonotonicMs(), idleMs);
  EXPECT_EQ(DoorState.MinutesLeft, 58);  // 09:31 and 09:32 were counted meanwhile
}

// A caller who stops typing inside a note line or an answer still runs out of time: the
// driver counts none of it, so the door counts its minutes on every idle pass of the wait,
// also after some keys of the line.
class IdleCallerTest : public NoteScenario {
 protected:
  void ExpectTimeExpiredWithin4Minutes(const std::function<void()>& type) {
    DoorState.MinutesLeft = 3;
    DoorState.LastMinute = TimeString24();
    const int64_t start = pc_.clock().MonotonicMs();
    pc_.SetTimeLimitMs(start + 4 * 60000);
    try {
      type();
      FAIL() << "the line was finished";
    } catch (const plat::ProgramExit& e) {
      EXPECT_EQ(e.code, 0);
    }
    EXPECT_NE(Shown().find("\r\n\r\nTime Expired."), std::string::npos) << Shown();
    EXPECT_EQ(DoorState.MinutesLeft, 0);
  }
};

TEST_F(IdleCallerTest, TimeExpiresInsideAnIdleLineOrAnswer) {
  for (const std::string typed : {"", "ab"}) {
    link_->Type(typed);
    ExpectTimeExpiredWithin4Minutes([] {
      std::string line, carry;
      EditNoteLine(kNoteLineWidth, true, line, carry);
    });
    link_->Type(typed);
    ExpectTimeExpiredWithin4Minutes([] { InputField(35); });
  }
}

// A minute counted while the caller pauses inside a line leaves the local echo in the field's
// colours, as the caller's screen shows it.
TEST_F(IdleCallerTest, AMinuteCountedInsideALineKeepsTheFieldColour) {
  Config.ColorHeaderText = 14;
  Config.ColorHeaderBackground = 4;
  Config.ColorMessageText = 10;
  const std::function<std::string()> lines[] = {
      [] {
        std::string line, carry;
        EditNoteLine(kNoteLineWidth, true, line, carry);
        return line;
      },
      [] { return InputField(35); },
  };
  for (const auto& edit : lines) {
    const int minutes = DoorState.MinutesLeft;
    PositionCursor(8, 6);
    link_->Type("a");
    pc_.simKeyboard().When(MinutesText(minutes - 1), "b\r");
    EXPECT_EQ(edit(), "ab");
    EXPECT_EQ(DoorState.MinutesLeft, minutes - 1);
    EXPECT_EQ(pc_.screen().AttrAt(9, 6), 0x4E);  // the "b" typed after the count-down
  }
}

class EditorTest : public NoteScenario {
 protected:
  // Runs the editor with the caller's keys for the note, then types each answer once the save
  // prompt shows (again); Y there is followed by N to the pick-an-alias question.
  void RunWith(const std::string& keys, const std::vector<std::string>& answers) {
    link_->Type(keys);
    // "(E)dit Line: ", whose letters go out in colours of their own
    for (const std::string& answer : answers) link_->When("dit ", answer);
    RunNoteEntry();
  }

  int Count(const std::string& text) const {
    int n = 0;
    const std::string shown = Shown();
    for (std::size_t at = 0; (at = shown.find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  }
};

TEST_F(EditorTest, EntryScreenPutsNoteLineKOnRowKPlus5AndThePromptLineUnderTheNote) {
  Config.ColorHeaderText = 14;
  Config.ColorHeaderBackground = 4;
  RunWith("hi\r\r", {"N"});
  const plat::Screen& screen = pc_.screen();
  const std::string rule(79, '\xC4');
  EXPECT_EQ(screen.RowText(1).substr(0, 79), rule);
  EXPECT_EQ(screen.RowText(2).substr(0, 79),
            "    Please Enter Your Message (Max 15 Lines) Enter A Blank Line To Finish      ");
  EXPECT_EQ(screen.AttrAt(1, 2), 0x4E);
  EXPECT_EQ(screen.AttrAt(79, 2), 0x4E);
  EXPECT_EQ(screen.RowText(3).substr(0, 79), rule);
  EXPECT_EQ(screen.RowText(4).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(screen.RowText(5).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(screen.RowText(6).substr(0, 10), "[01]-> hi ");
  EXPECT_EQ(screen.AttrAt(8, 6), 0x4E);   // the note line's field, from column 8
  EXPECT_EQ(screen.AttrAt(78, 6), 0x4E);  // 71 cells wide
  EXPECT_EQ(screen.AttrAt(79, 6), 0x0F);
  EXPECT_EQ(screen.RowText(7).substr(0, 7), "[02]-> ");
  EXPECT_EQ(screen.RowText(9).substr(0, 79), rule);
  EXPECT_EQ(screen.RowText(10).substr(0, 27), "Save (Y/n) Or (E)dit Line: ");
  // The prompt line is saved after the rule; the save prompt clears, goes back to it, and
  // clears behind itself.
  const std::string& sent = link_->Sent();
  const std::size_t saved = sent.find("\r\n\x1b[s\x1b[K\x1b[u");
  ASSERT_NE(saved, std::string::npos) << sent;
  EXPECT_NE(sent.find(": \x1b[K", saved), std::string::npos);
}

TEST_F(EditorTest, NStoresNothingAndAnEmptyFirstLineStillGetsTheSavePrompt) {
  RunWith("\r", {"N"});
  EXPECT_EQ(Count("Save (Y/n) Or (E)dit Line: "), 1);
  EXPECT_FALSE(ReadCurrentNote().has_value());
  EXPECT_FALSE(std::filesystem::exists(Path("NEWS.ans")));
}

TEST_F(EditorTest, StopsAfterMaxMsgLengthLines) {
  Config.MaxMsgLength = 3;
  RunWith("one\rtwo\rthree\rfour\r", {"YN"});
  EXPECT_EQ(Count("(Max 15 Lines)"), 1);
  EXPECT_EQ(Count("[04]-> "), 0);
  auto note = ReadCurrentNote();
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->LineCount, 3);
  EXPECT_EQ(note->NoteLines[2], "three");
  EXPECT_EQ(note->NoteLines[3], "");
}

TEST_F(EditorTest, LineNumberEditRefusesLinesOutsideTheNoteAndReplacesOne) {
  // 0, "ab" and 4 are refused for a note of three lines; 2 is replaced.
  RunWith("one\rtwo\rthree\r\r", {"E0\r", "Eab\r", "E4\r", "E2\rTWO\r", "YN"});
  EXPECT_EQ(Count("That Line Doesn't Exist"), 3);
  EXPECT_EQ(Count("[02]-> "), 2);  // the typed line and the edit
  // The replaced line is drawn over the old one in the field's colours, all 71 cells.
  EXPECT_EQ(pc_.screen().RowText(7).substr(7, 4), "TWO ");
  EXPECT_EQ(pc_.screen().AttrAt(8, 7), HeaderColours());
  EXPECT_EQ(pc_.screen().AttrAt(78, 7), HeaderColours());
  auto note = ReadCurrentNote();
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->LineCount, 3);
  EXPECT_EQ(note->NoteLines[1], "TWO");
}

TEST_F(EditorTest, AnEmptiedSecondLineEndsTheNote) {
  RunWith("one\rtwo\rthree\r\r", {"E2\r\r", "YN"});
  auto note = ReadCurrentNote();
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->LineCount, 1);
  EXPECT_EQ(note->NoteLines[0], "one");
  EXPECT_EQ(note->NoteLines[2], "");
}

TEST_F(EditorTest, AWrappedWordStartsTheNextLine) {
  RunWith(std::string(56, 'a') + " quick brown fox\r\r", {"YN"});
  auto note = ReadCurrentNote();
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->LineCount, 2);
  EXPECT_EQ(note->NoteLines[0], std::string(56, 'a') + " quick brown");
  EXPECT_EQ(note->NoteLines[1], "fox");
}

// A caller who types on past the last line without looking finds the save prompt in mid-word:
// what was typed before it showed is dropped, and the note waits for a key pressed after it.
TEST_F(EditorTest, TypingAheadNeverAnswersTheSavePrompt) {
  Config.MaxMsgLength = 2;
  RunWith("one\rtwo\rnow I think", {"YN"});
  auto note = ReadCurrentNote();
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->LineCount, 2);
  EXPECT_EQ(note->NoteLines[1], "two");
  EXPECT_EQ(Count("Save (Y/n) Or (E)dit Line: "), 1);
}

TEST(NoteExtentTest, CountsLinesUpToTheFirstEmptyOne) {
  const struct {
    NoteLines lines;
    int maxLines, extent, count;
  } cases[] = {
      {{}, 10, 1, 0},
      {{"a", "b", "c"}, 10, 3, 3},
      {{"a", "b", "c"}, 2, 2, 2},
      {{"a", "", "c"}, 10, 1, 1},
      {{"", "b"}, 10, 2, 2},  // line 1 emptied by the line edit
      {{"a", "b"}, 0, 1, 1},  // a damaged MaxMsgLength is kept within 1 to 15
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NoteExtent(c.lines, c.maxLines), c.extent);
    EXPECT_EQ(NoteLineCount(c.lines, c.maxLines), c.count);
  }
}

}  // namespace

}  // namespace door
