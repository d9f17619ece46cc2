#include "door/input_field.h"

#include <gtest/gtest.h>

#include "support/note_editor_fixture.h"

namespace door {

using driver::PositionCursor;

using common::Config;

namespace {

class InputFieldTest : public NoteScenario {};

TEST_F(InputFieldTest, ReadsAtMostWidthCharactersInAColouredField) {
  Config.ColorHeaderText = 14;
  Config.ColorHeaderBackground = 4;
  PositionCursor(10, 3);
  link_->Type("abcdefg\r");
  EXPECT_EQ(InputField(5), "abcde");
  const plat::Screen& screen = pc_.screen();
  EXPECT_EQ(screen.RowText(3).substr(9, 6), "abcde ");
  for (int col = 10; col < 15; ++col) EXPECT_EQ(screen.AttrAt(col, 3), 0x4E) << col;
  EXPECT_EQ(screen.AttrAt(15, 3), 0x07);  // the field ends after width cells
  EXPECT_EQ(screen.TextAttr(), 15);       // white on black afterwards
}

TEST_F(InputFieldTest, ChoicesIgnoreOtherKeysEnterAndExtendedKeys) {
  // Extended keys whose scan codes are the letters Y (none), N (keypad +) and E (Num Lock)
  // arrive as 0 first and are no answer.
  pc_.simKeyboard().TypeExtended(78);
  pc_.simKeyboard().TypeExtended(69);
  link_->Type("\rxq y");
  EXPECT_EQ(ReadChoice("EYN"), 'Y');
  link_->Type("n");
  link_->ClearSent();
  EXPECT_FALSE(AskYesNo("Sure? "));
  // The prompt goes back to the saved prompt line and clears it first.
  EXPECT_EQ(link_->Sent().rfind("\x1b[u\x1b[K", 0), 0u) << link_->Sent();
  EXPECT_EQ(Shown(), "Sure? ");
}

TEST_F(InputFieldTest, KeySequencesAreNoPartOfAnAnswerOrAChoice) {
  link_->Type("\x1b[Dal\x1b[1;5Cf\r");
  EXPECT_EQ(InputField(20), "alf");
  link_->Type("\x1bOA\x1b[By");  // cursor keys: O A and [ B are no letters to choose
  EXPECT_EQ(ReadChoice("ABOY"), 'Y');
}

}  // namespace

}  // namespace door
