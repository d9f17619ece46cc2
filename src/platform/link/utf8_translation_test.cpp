#include "platform/link/utf8_translation.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

std::string Out(std::string_view cp437) {
  std::string out;
  AppendCp437AsUtf8(cp437, out);
  return out;
}

std::string In(std::string_view utf8) {
  Utf8ToCp437 decoder;
  std::string out;
  decoder.Feed(utf8, out);
  return out;
}

TEST(Utf8Translation, EveryByteComesBackAsItself) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = Out(all);
  EXPECT_EQ(In(utf8), all);
  // One character per byte: the 8 controls and 95 printable ASCII bytes as one byte each, the
  // other glyphs as two or three.
  std::size_t single = 0;
  for (char c : utf8) single += static_cast<uint8_t>(c) < 0x80;
  EXPECT_EQ(single, 8u + 95u);
}

TEST(Utf8Translation, ControlsStayAndGlyphsAreTheScreensOwn) {
  struct Case {
    std::string cp437, utf8;
  } cases[] = {
      {"\x1b[1;33;44m", "\x1b[1;33;44m"},  // a sequence passes whole
      {"\r\n\b \b\a\f\t", "\r\n\b \b\a\f\t"},
      {std::string(1, '\0'), std::string(1, '\0')},
      {"\xC4\xC4", "\u2500\u2500"},
      {"\xFA Menu \xFA", "\u00B7 Menu \u00B7"},
      {"\x01\x0E\x1A\x7F", "\u263A\u266B\u2192\u2302"},  // shown, never acted on
      {"caf\x82", "caf\u00E9"},
      {"\xFF", "\u00A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Out(c.cp437), c.utf8) << c.cp437;
}

TEST(Utf8Translation, CharactersSplitAcrossReadsAreJoined) {
  const std::string typed = "caf\u00E9 \u263A\U0001F600!";
  for (std::size_t cut = 0; cut <= typed.size(); ++cut) {
    Utf8ToCp437 decoder;
    std::string out;
    decoder.Feed(typed.substr(0, cut), out);
    decoder.Feed(typed.substr(cut), out);
    EXPECT_EQ(out, "caf\x82 \x01!") << "cut at " << cut;
  }
}

TEST(Utf8Translation, UnmappableAndMalformedAreDroppedWhole) {
  struct Case {
    const char* what;
    std::string utf8, cp437;
  } cases[] = {
      {"euro sign", "a\u20ACb", "ab"},
      {"emoji", "a\U0001F600b", "ab"},
      {"stray continuation",
       "a\x80\xBF"
       "b",
       "ab"},
      {"lead cut short by ASCII",
       "a\xC3"
       "b",
       "ab"},
      {"lead cut short by a lead", "\xE2\x94\xC3\xA9", "\x82"},
      {"overlong slash", "\xC0\xAF/", "/"},
      {"overlong three bytes", "\xE0\x80\xAF", ""},
      {"surrogate", "\xED\xA0\x80x", "x"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80x", "x"},
      {"no lead F5h-FFh", "\xF5\xFE\xFFx", "x"},
      {"no-break space", "\xC2\xA0", "\xFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(In(c.utf8), c.cp437) << c.what;
}

}  // namespace
}  // namespace plat
