/*
 * Drives BoardTypingToCp437 with clock values passed in by hand, so no test has to sleep. One test
 * runs a table of whole inputs through Type(); the other splits a string at each byte and steps
 * around the deadline, to see when held bytes are joined and when they are released as they are.
 */
#include "platform/link/board_typing.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using namespace std::string_literals;

struct Typed {
  std::string cp437;
  std::size_t refused = 0;
};

// Expiring exactly at the deadline releases a lead byte left at the end: the C9h that closes
// "\xE1x\xC9" would otherwise stay held and be missing from the result.
Typed Type(std::string_view bytes) {
  BoardTypingToCp437 decoder;
  Typed typed;
  typed.refused = decoder.Feed(bytes, 0, typed.cp437);
  decoder.Expire(kBoardSequenceMs, typed.cp437);
  return typed;
}

TEST(BoardTyping, EachCharacterIsUtf8WhenItCanBeElseTheByteItIs) {
  struct Case {
    const char* what;
    std::string typed, cp437;
    std::size_t refused;
  } cases[] = {
      {"UTF-8 terminal", "Caf\u00E9 cr\u00E8me \u00BD", "Caf\x82 cr\x8Ame \xAB", 0},
      {"CP437 terminal", "Caf\x82 cr\x8Ame \xAB", "Caf\x82 cr\x8Ame \xAB", 0},
      {"box drawing", "\u2500\u2551", "\xC4\xBA", 0},
      {"a CP437 lead byte then ASCII", "\xE1x\xC9", "\xE1x\xC9", 0},
      {"a lead byte cut short by a lead", "\xE2\x94\xC3\xA9", "\xE2\x94\x82", 0},
      {"stray continuation bytes", "\x80\xBF", "\x80\xBF", 0},
      {"overlong", "\xC0\xAF\xE0\x80\xAF", "\xC0\xAF\xE0\x80\xAF", 0},
      {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80", 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80", 0},
      {"no lead F5h-FFh", "\xF5\xFF", "\xF5\xFF", 0},
      {"controls and DEL", "\x01\x1b[A\x7F\r", "\x01\x1b[A\x7F\r", 0},
      {"characters CP437 lacks", "a\u20ACb\U0001F600\u2019c", "abc", 3},
  };
  for (const auto& c : cases) {
    Typed typed = Type(c.typed);
    EXPECT_EQ(typed.cp437, c.cp437) << c.what;
    EXPECT_EQ(typed.refused, c.refused) << c.what;
  }
}

TEST(BoardTyping, ACharacterSplitAcrossReadsIsJoinedOnlyWithinItsTime) {
  const std::string typed = "\u00E9\u2500\U0001F600!";
  // The string has 2 + 3 + 4 + 1 = 10 bytes, so there are 11 cuts, including an empty first and an
  // empty second part. The four-byte character is the one refused.
  for (std::size_t cut = 0; cut <= typed.size(); ++cut) {
    BoardTypingToCp437 decoder;
    std::string out;
    std::size_t refused = decoder.Feed(typed.substr(0, cut), 0, out);
    refused += decoder.Feed(typed.substr(cut), kBoardSequenceMs - 1, out);
    EXPECT_EQ(out, "\x82\xC4!") << "cut at " << cut;
    EXPECT_EQ(refused, 1u) << "cut at " << cut;
  }

  // "ß" typed alone on a CP437 terminal is echoed once its time is up, not held for the next key.
  BoardTypingToCp437 decoder;
  std::string out;
  decoder.Feed("\xE1", 1000, out);
  EXPECT_TRUE(decoder.Holding());
  decoder.Expire(1000 + kBoardSequenceMs - 1, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(decoder.DeadlineMs(), 1000 + kBoardSequenceMs);
  decoder.Expire(decoder.DeadlineMs(), out);
  EXPECT_EQ(out, "\xE1");
  EXPECT_FALSE(decoder.Holding());
  // A key that comes later does not complete it either.
  decoder.Feed("\xC3", 2000, out);
  // At 2050 Feed() first expires the held C3h, so A9h arrives with nothing before it and passes as
  // a plain byte.
  decoder.Feed("\xA9", 2000 + kBoardSequenceMs, out);
  EXPECT_EQ(out, "\xE1\xC3\xA9");
}

}  // namespace
}  // namespace plat
