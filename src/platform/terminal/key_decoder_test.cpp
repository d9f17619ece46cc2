/*
 * Feeds terminal byte strings to a KeyDecoder and compares the keys that come out as one flat
 * list, in which an extended key takes two entries, 0 and its scan code. The table cases each run
 * on a fresh decoder through Decode, while the last test drives one by hand to look at its state
 * between bytes.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

std::vector<int> Decode(const std::string& bytes, bool timeout = true) {
  KeyDecoder d;
  d.Feed(bytes);
  // Plays the reader's part once input has gone quiet; without it a lone Esc would stay held and
  // yield no key.
  if (timeout && d.Pending()) d.Timeout();
  std::vector<int> keys;
  while (d.HasKey()) keys.push_back(d.TakeKey());
  return keys;
}

TEST(KeyDecoder, TerminalSequencesBecomePcKeys) {
  // Modifier parameters are one more than their bits: in "ESC [ 1;5D" 5 means 4, Ctrl, so Left
  // gives 115 and not 75. For "ESC [ 21;5~", 21 - 11 is F10 and 94 + 10 - 1 gives 103.
  struct Case {
    const char* name;
    // Holds a NUL when built with an explicit length. Some literals are split in two because a hex
    // escape would take a following "a" or "b" as another digit.
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"plain text", "aZ\r", {'a', 'Z', 13}},
      {"DEL is Backspace", "\x7f", {8}},
      {"Backspace", "\x08", {8}},
      {"NUL is the PC's Ctrl-@, not half a key", std::string("\0\0O", 3), {0, 3, 0, 3, 'O'}},
      {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}},
      {"application arrows", "\x1bOA\x1bOD", {0, 72, 0, 75}},
      {"Home and End",
       "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0, 82, 0, 83, 0, 73, 0, 81}},
      {"F1-F4 xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62}},
      {"F1-F5 vt220", "\x1b[11~\x1b[15~", {0, 59, 0, 63}},
      {"F1-F5 Linux console", "\x1b[[A\x1b[[E", {0, 59, 0, 63}},
      {"F6-F10", "\x1b[17~\x1b[21~", {0, 64, 0, 68}},
      {"F11 F12", "\x1b[23~\x1b[24~", {0, 133, 0, 134}},
      {"Ctrl arrows", "\x1b[1;5D\x1b[1;5C\x1b[1;5H", {0, 115, 0, 116, 0, 119}},
      {"Shift-F1 Ctrl-F10", "\x1b[1;2P\x1b[21;5~", {0, 84, 0, 103}},
      {"Shift-Tab", "\x1b[Z", {0, 15}},
      {"unknown sequences are swallowed", "\x1b[99~x\x1b[?1;2cy\x1bOzw", {'x', 'y', 'w'}},
      {"huge parameters", "\x1b[" + std::string(500, '9') + "~k", {'k'}},
      {"lone Esc", "\x1b", {27}},
      {"Esc then a key", "\x1bx", {27, 'x'}},
      {"Esc Esc", "\x1b\x1b", {27, 27}},
      {"Esc and bracket typed", "\x1b[", {27, '['}},
      {"control byte breaks a sequence", "\x1b[1\r", {13}},
      {"UTF-8 letters to CP437", "\xc3\xa9\xc3\x91", {0x82, 0xA5}},
      {"UTF-8 box drawing and middle dot", "\xe2\x95\x94\xc2\xb7", {0xC9, 0xFA}},
      {"no CP437 form: dropped",
       "\xe2\x82\xac"
       "a",
       {'a'}},
      {"broken UTF-8 dropped",
       "\xc3"
       "a\x80"
       "b",
       {'a', 'b'}},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
  KeyDecoder d;
  d.Feed("\x1b");
  EXPECT_TRUE(d.Pending());
  // The Esc is held back, since the next byte may make it the start of a sequence.
  EXPECT_FALSE(d.HasKey());
  d.Feed("[");
  d.Feed("B");
  EXPECT_FALSE(d.Pending());
  // TakeKey also returns 0 when the queue is empty, so the scan code that follows proves this 0
  // was a queued prefix.
  EXPECT_EQ(d.TakeKey(), 0);
  EXPECT_EQ(d.TakeKey(), 80);
  EXPECT_FALSE(d.HasKey());
}

}  // namespace
}  // namespace plat
