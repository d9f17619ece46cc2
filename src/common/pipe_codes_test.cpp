/*
 * Checks colour sequences, pipe-code conversion and Ctrl-K stripping against tables of input and
 * expected text. The pipe-code test also drives the global Config, because conversion needs both
 * the toAnsi argument and the PipeCodes setting. The rows with overlapping codes pin down the
 * order of passes and the point where the search resumes after a replacement.
 */
#include "common/pipe_codes.h"

#include <gtest/gtest.h>

#include "common/config.h"

namespace common {

using formats::ConfigRecord;

namespace {

TEST(AnsiColours, MapPcColoursToSequences) {
  const char* fg[] = {"",
                      "\x1b[0;34m",
                      "\x1b[0;32m",
                      "\x1b[0;36m",
                      "\x1b[0;31m",
                      "\x1b[0;35m",
                      "\x1b[0;33m",
                      "\x1b[0;37m",
                      "\x1b[1;30m",
                      "\x1b[1;34m",
                      "\x1b[1;32m",
                      "\x1b[1;36m",
                      "\x1b[1;31m",
                      "\x1b[1;35m",
                      "\x1b[1;33m",
                      "\x1b[1;37m",
                      ""};
  // Indices 0 and 16 are the first values outside each end of the range, so both expect an empty
  // string.
  for (int c = 0; c <= 16; ++c) EXPECT_EQ(AnsiForeground(c), fg[c]) << c;
  EXPECT_EQ(AnsiForeground(-1), "");
  const char* bg[] = {"",         "\x1b[44m", "\x1b[42m", "\x1b[46m", "\x1b[41m",
                      "\x1b[45m", "\x1b[43m", "\x1b[47m", ""};
  for (int c = 0; c <= 8; ++c) EXPECT_EQ(AnsiBackground(c), bg[c]) << c;
}

TEST(ConvertPipeCodes, ConvertsOrRemovesEveryCode) {
  // In the removal row "|0|011", taking out "|01" at offset 2 leaves "|01" again. The search finds
  // it only because it steps back two characters to offset 0.
  const struct {
    std::string text;
    bool toAnsi;
    bool pipeCodes;
    std::string result;
  } cases[] = {
      {"|01Hi|15!", true, true, "\x1b[0;34mHi\x1b[1;37m!"},
      {"|01Hi|15!", true, false, "Hi!"},
      {"|01Hi|15!", false, true, "Hi!"},
      {"|12a|12", true, true, "\x1b[1;31ma\x1b[1;31m"},
      {"", true, true, ""},
      // Not pipe codes.
      {"|00|16|1|x|", true, true, "|00|16|1|x|"},
      {"||99|0", false, false, "||99|0"},
      // Codes that a removal joins: the same number goes too, and so does a higher one ...
      {"|0|011", false, false, ""},
      {"|1|015", false, false, ""},
      // ... but a lower one, already done, stays as text.
      {"|0|121", false, false, "|01"},
      // A converted code never joins its neighbours.
      {"|0|011", true, true, "|0\x1b[0;34m1"},
  };
  for (const auto& c : cases) {
    Config.PipeCodes = c.pipeCodes ? 1 : 0;
    EXPECT_EQ(ConvertPipeCodes(c.text, c.toAnsi), c.result)
        << '"' << c.text << "\" toAnsi=" << c.toAnsi << " PipeCodes=" << c.pipeCodes;
  }
  // Config is shared by the whole process, so a fresh record keeps the last row's PipeCodes out of
  // later tests.
  Config = ConfigRecord{};
}

TEST(StripCtrlKX, RemovesEveryPairInEitherCase) {
  // For two Ctrl-Ks followed by "XX", the inner pair goes first and the outer Ctrl-K then meets
  // the second X, so nothing is left.
  const struct {
    std::string text, result;
  } cases[] = {
      {"a\x0bXb", "ab"},       {"a\x0bxb", "ab"}, {"\x0b\x0bXX", ""},
      {"\x0bX\x0bx\x0bX", ""}, {"\x0b", "\x0b"},  {"\x0bY", "\x0bY"},
      {"X\x0b", "X\x0b"},      {"", ""},          {"\x0b\x0b\x0bx", "\x0b\x0b"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripCtrlKX(c.text), c.result);
}

}  // namespace

}  // namespace common
