#include "platform/terminal/line_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace plat {
namespace {

std::string Format(LineStream::Style style, const std::string& text, uint8_t attr = 7,
                   bool end = true) {
  LineStream lines(style, 16);
  for (char c : text) lines.Put(static_cast<uint8_t>(c), attr);
  if (end) lines.EndLine();
  return lines.Take();
}

TEST(LineStream, PlainLinesAreTheFinishedText) {
  using S = LineStream::Style;
  EXPECT_EQ(Format(S::kPlain, "Hello\r\nWorld\r\n"), "Hello\nWorld\n");
  EXPECT_EQ(Format(S::kPlain,
                   "Start: \xfa"
                   "ok"),
            "Start: \u00B7ok\n");                            // a line left open
  EXPECT_EQ(Format(S::kPlain, "abc\b\bX\rZ\r\n"), "ZXc\n");  // as the screen shows it
  EXPECT_EQ(Format(S::kPlain, "ding\a\r\n"), "ding\n");
  // Longer than the screen is wide, and still one line.
  EXPECT_EQ(Format(S::kPlain, std::string(85, 'x') + "\r\n"), std::string(85, 'x') + "\n");
  EXPECT_EQ(Format(S::kPlain, std::string(200, 'x') + "\ry\r\n"),
            "y" + std::string(199, 'x') + "\n");
  EXPECT_EQ(Format(S::kPlain, "\r\n\r\n"), "\n\n");
}

TEST(LineStream, ColouredLinesResetAtEachEnd) {
  using S = LineStream::Style;
  EXPECT_EQ(Format(S::kColour, "Hi\r\n"), "Hi\r\n");  // light grey stays the terminal's default
  EXPECT_EQ(Format(S::kColour, "Hi\r\n", 0x1E), "\x1b[0;93;44mHi\r\x1b[0m\n");
  EXPECT_EQ(Format(S::kColour, "Hi", 0x0A), "\x1b[0;92;40mHi\x1b[0m\r\n");  // a line left open
  EXPECT_EQ(Format(S::kColour, "a\nb\a"), "a\r\nb\a\r\n");
  EXPECT_EQ(Format(S::kColour, std::string(120, 'x') + "\r\n"), std::string(120, 'x') + "\r\n");

  LineStream lines(S::kColour, 8);
  lines.Put('A', 0x0F);
  lines.Put('B', 0x0F);
  lines.Put('C', 0x07);
  EXPECT_EQ(lines.Take(), "\x1b[0;1;37;40mAB\x1b[0mC");
}

}  // namespace
}  // namespace plat
