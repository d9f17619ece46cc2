#include "platform/terminal/screen.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(Screen, WritesWrapAndScrollInsideTheWindow) {
  Screen s;
  s.Window(1, 1, 80, 3);
  s.GotoXY(80, 3);
  s.Write('A');  // the last cell of the window: the window scrolls up one row
  EXPECT_EQ(s.CharAt(80, 2), 'A');
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 3);
  EXPECT_EQ(s.CharAt(1, 25), ' ');
}

TEST(Screen, TextColorAboveFifteenSetsBlinkAndKeepsBackground) {
  Screen s;
  s.TextBackground(1);
  s.TextColor(128 + 15);
  EXPECT_EQ(s.TextAttr(), 0x9F);
  s.TextColor(4);
  EXPECT_EQ(s.TextAttr(), 0x14);
}

TEST(Screen, StreamModeEndsAtTheFirstFullScreenOperation) {
  struct Sink : StreamSink {
    std::string text;
    bool ended = false;
    void StreamChar(uint8_t ch, uint8_t) override { text += static_cast<char>(ch); }
    void StreamEnded() override { ended = true; }
  } sink;
  Screen s;
  s.SetStreamSink(&sink);
  s.Write("hi");
  s.WriteLn();
  s.GotoXY(s.WhereX(), s.WhereY());  // no move: still a stream
  EXPECT_FALSE(sink.ended);
  s.ClrScr();
  s.Write("x");
  EXPECT_TRUE(sink.ended);
  EXPECT_EQ(sink.text, "hi\r\n");
}

TEST(Screen, BiosWriteRunsOnAndStopsAtTheScreenEnd) {
  Screen s;
  s.GotoXY(79, 25);
  s.WriteCharAttr('x', 0x1F, 5);
  EXPECT_EQ(s.CharAt(79, 25), 'x');
  EXPECT_EQ(s.AttrAt(80, 25), 0x1F);
  EXPECT_EQ(s.CursorCol(), 79);
}

}  // namespace
}  // namespace plat
