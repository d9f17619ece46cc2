#include "cfgutil/script_text.h"

#include <gtest/gtest.h>

namespace brimset {

namespace {

TEST(ScriptTextTest, Utf8AndCodePage437MeetCharacterForCharacter) {
  struct Case {
    std::string utf8;
    std::optional<std::string> cp437;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"Café ½ ░▒▓ ☺", "Caf\x82 \xAB \xB0\xB1\xB2 \x01"},
      {"\x01\x1b", "\x01\x1b"},            // typed controls are themselves
      {"€", std::nullopt},                 // not in the code page
      {"\xC3", std::nullopt},              // cut short
      {"\x80", std::nullopt},              // a stray continuation byte
      {"\xC0\xAF", std::nullopt},          // overlong
      {"\xED\xA0\x80", std::nullopt},      // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt},  // beyond U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8AsCp437(c.utf8), c.cp437) << c.utf8;
  EXPECT_EQ(Utf8ShownAsCp437("a€b\xC3"), "a?b?");
  EXPECT_EQ(Cp437AsUtf8("Caf\x82 \x01\x0D\xC4"), "Café ☺♪─");
}

TEST(ScriptTextTest, ColourSequencesLeaveANoteLine) {
  EXPECT_EQ(WithoutAnsiSequences("\x1b[1;31mRed\x1b[0;37m and grey\x1b"), "Red and grey");
  EXPECT_EQ(WithoutAnsiSequences("no colours"), "no colours");
}

}  // namespace

}  // namespace brimset
