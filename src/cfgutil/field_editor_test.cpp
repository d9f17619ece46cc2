/*
 * Drives FieldEditor with typed key strings on a simulated PC and checks the string it leaves, the
 * cells and colours it draws, and where the cursor stands. Most cases go through Edit, which sets
 * the cursor and background the editor relies on.
 */
#include "cfgutil/field_editor.h"

#include <gtest/gtest.h>

#include "support/sim_pc_test_util.h"

namespace brimset {

namespace {

// Keys as the keyboard delivers them; X(scan) is an extended key.
std::string Keys(std::initializer_list<std::string> parts) {
  // Joins std::string parts, so the zero bytes that introduce extended keys survive.
  std::string all;
  for (const std::string& p : parts) all += p;
  return all;
}
// The braces build a string of exactly two characters; from a C string the leading zero would give
// an empty one.
std::string X(uint8_t scan) { return std::string{'\0', static_cast<char>(scan)}; }
const std::string kLeft = X(plat::kScanLeft), kRight = X(plat::kScanRight),
                  kHome = X(plat::kScanHome), kEnd = X(plat::kScanEnd), kDel = X(plat::kScanDel);
const std::string kEnter = "\r", kEsc = "\x1B", kBs = "\b", kCtrlY = "\x19";

class FieldEditorTest : public SimPcTest {
 protected:
  // Edits value in a field of the width at row 10, column 5, over a blue background.
  std::string Edit(std::string value, int width, const std::string& keys) {
    screen().GotoXY(5, 10);
    screen().TextBackground(1);
    // The parameter hides the fixture's keys(), hence the this->.
    this->keys().Type(keys);
    FieldEditor(value, kFieldFill, width, kFieldTextColour, kFieldFillColour);
    return value;
  }
};

TEST_F(FieldEditorTest, KeyRules) {
  const std::string full58(58, 'a');
  // Each row must end in Enter or Esc, or the editor would go on waiting for keys. In the
  // one-character row the first # is refused because the field is full, Backspace empties it, the
  // second # fits and the ! is refused.
  const struct {
    const char* what;
    std::string value;
    int width;
    std::string keys;
    std::string result;
  } cases[] = {
      {"typing appends", "", 10, "abc" + kEnter, "abc"},
      {"the width's worth and one more", "", 58, full58 + "b" + kEnter, full58},
      {"home, del and a character at the start", "", 58, Keys({full58, kHome, kDel, "X", kEnter}),
       "X" + std::string(57, 'a')},
      {"ctrl-y then enter empties", "old", 10, kCtrlY + kEnter, ""},
      {"ctrl-y then esc keeps the old value", "old", 10, kCtrlY + kEsc, "old"},
      {"esc drops what was typed", "old", 10, "new" + kEsc, "old"},
      {"del at the end does nothing", "abc", 10, kDel + kEnter, "abc"},
      {"backspace at the start does nothing", "abc", 10, kHome + kBs + kEnter, "abc"},
      {"backspace removes before the cursor", "abc", 10, kLeft + kBs + kEnter, "ac"},
      {"left then insert", "abc", 10, kLeft + kLeft + "X" + kEnter, "aXbc"},
      {"right stops after the text", "ab", 10, Keys({kHome, kRight, kRight, kRight, "X", kEnter}),
       "abX"},
      {"left stops at the start", "ab", 10, Keys({kLeft, kLeft, kLeft, "X", kEnter}), "Xab"},
      {"end goes after the text", "ab", 10, kHome + kEnd + "X" + kEnter, "abX"},
      {"del inside the text", "abcd", 10, kHome + kRight + kDel + kEnter, "acd"},
      {"tab and control codes are ignored", "", 10, "\t\x01\x07\x0A\x0B\x0C\x0E\x18\x1A" + kEnter,
       ""},
      {"codes 28-31 and 127-255 are characters", "", 10, "\x1C\x1F\x7F\xFF\xB0" + kEnter,
       "\x1C\x1F\x7F\xFF\xB0"},
      {"other extended keys do nothing", "ab", 10, X(plat::kScanUp) + X(plat::kScanF1) + kEnter,
       "ab"},
      {"a scan code of 13 or 27 does not end the edit", "ab", 10, X(13) + X(27) + "c" + kEnter,
       "abc"},
      {"a longer value takes nothing more", "abcdef", 3, "x" + kEnter, "abcdef"},
      {"a longer value can be shortened", "abcdef", 3, kBs + kBs + kEnter, "abcd"},
      {"the one-character field", "*", 1, "#" + kBs + "#" + "!" + kEnter, "#"},
  };
  for (const auto& c : cases) EXPECT_EQ(Edit(c.value, c.width, c.keys), c.result) << c.what;
}

TEST_F(FieldEditorTest, DrawsTextOverFillAndRefillsFreedPlaces) {
  EXPECT_EQ(Edit("abcd", 8, kHome + kDel + kEnd + kBs + kEnter), "bc");
  EXPECT_EQ(Text(10, 5, 8), "bc\xB0\xB0\xB0\xB0\xB0\xB0");
  // The background 1 set by Edit adds 0x10 to the colour: 143 is 0x8F and gives 0x9F, while the
  // fill's 129 is 0x81 and gives 0x91.
  EXPECT_TRUE(RunHasAttr(10, 5, 2, 0x9F));   // white on light blue
  EXPECT_TRUE(RunHasAttr(10, 7, 6, 0x91));   // blue fill on light blue
  EXPECT_EQ(screen().TextAttr() & 0x70, 0);  // background black afterwards

  EXPECT_EQ(Edit("abc", 6, kCtrlY + kEnter), "");
  EXPECT_EQ(Text(10, 5, 6), std::string(6, '\xB0'));
  EXPECT_TRUE(RunHasAttr(10, 5, 6, 0x91));
}

TEST_F(FieldEditorTest, CursorFollowsTheEditPosition) {
  // No Enter follows, so the wait for another key runs into the time limit and throws, leaving the
  // screen as it was in mid-edit.
  pc_.SetTimeLimitMs(1000);
  screen().GotoXY(5, 10);
  keys().Type(kLeft + "b");
  std::string value = "ac";
  EXPECT_THROW(FieldEditor(value, kFieldFill, 6, kFieldTextColour, kFieldFillColour),
               std::runtime_error);
  EXPECT_EQ(Text(10, 5, 6), "abc\xB0\xB0\xB0");
  // Left puts the position on the c, at 2; inserting b moves it to 3, which is column 5 + 3 - 1 =
  // 7.
  EXPECT_EQ(screen().CursorCol(), 7);
  EXPECT_EQ(screen().CursorRow(), 10);
}

}  // namespace

}  // namespace brimset
