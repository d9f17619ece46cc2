/*
 * Feeds raw client bytes to a TelnetCodec and checks what its charset probe makes of them, so the
 * codec's option handling and the probe are tested together. Start() writes the opening offers to
 * a string of their own, which leaves only the replies to the client in the answers. The main test
 * is a table of whole client conversations, each run with a fresh codec because the probe keeps
 * its state for the call.
 */
#include "platform/link/telnet_charset_probe.h"

#include <gtest/gtest.h>

#include "platform/link/link_telnet_codec.h"
#include "support/telnet_test_bytes.h"

namespace plat {
namespace {

using namespace std::string_literals;

// Options 24, 39 and 42 as string literals, so that they join with the neighbouring literals into
// one byte string.
#define TTYPE "\x18"
#define ENVIRON "\x27"
#define CHARSET "\x2A"

// The byte 1 is REQUEST, and the semicolon after it is the separator the client must split the
// names by.
const std::string kRequest = IAC SB CHARSET "\x01;UTF-8;IBM437;CP437" IAC SE;
const std::string kAskType = IAC SB TTYPE "\x01" IAC SE;
const std::string kAskLocale = IAC SB ENVIRON "\x01\x03LC_ALL\x03LC_CTYPE\x03LANG" IAC SE;
const std::string kRefuseCharset = IAC DONT CHARSET;

// The s suffix keeps the zero byte (IS); as a plain C string the text would end there.
std::string Type(const std::string& name) { return IAC SB TTYPE "\x00"s + name + IAC SE; }
// NEW-ENVIRON IS with (VAR or USERVAR byte, name, value) entries.
std::string Locale(std::initializer_list<std::tuple<char, std::string, std::string>> vars) {
  std::string sb = IAC SB ENVIRON "\x00"s;
  // The byte 1 is VALUE and parts the name from its value; type is the marker that opens the
  // entry.
  for (const auto& [type, name, value] : vars) sb += type + name + "\x01" + value;
  return sb + IAC SE;
}

TEST(TelnetCharsetProbe, AsksWithTheOffersOnlyWhenToldTo) {
  TelnetCodec asking(true), plain;
  std::string wire, plainWire;
  asking.Start(wire);
  plain.Start(plainWire);
  EXPECT_EQ(wire, IAC WILL "\x01" IAC WILL "\x03" IAC WILL CHARSET IAC DO TTYPE IAC DO ENVIRON);
  EXPECT_EQ(plainWire, IAC WILL "\x01" IAC WILL "\x03");
  EXPECT_EQ(plain.CharsetProbe(), nullptr);

  // Without asking, the three options are refused as before.
  std::string data, answer;
  // An offer from the client is met with DONT and a request with WONT, so a codec that does not
  // ask still answers both.
  std::string in = IAC WILL TTYPE IAC DO CHARSET;
  plain.Receive(reinterpret_cast<const uint8_t*>(in.data()), in.size(), data, answer);
  EXPECT_EQ(answer, IAC DONT TTYPE IAC WONT CHARSET);
}

TEST(TelnetCharsetProbe, WhatEachClientSays) {
  // The client's bytes may hold replies to questions in any order, even ahead of them. The reason
  // is looked for as a part of the probe's text, so an empty one matches whatever it says.
  struct Case {
    const char* name;
    std::string client;   // everything the client sends
    std::string answers;  // what the door sends back, beyond its offers
    bool settled;
    CallerCharset choice;
    const char* reason;
  } cases[] = {
      {"agrees to CHARSET UTF-8", IAC DO CHARSET IAC SB CHARSET "\x02UTF-8" IAC SE, kRequest, true,
       CallerCharset::kUtf8, "the client accepted CHARSET UTF-8"},
      {"agrees to CHARSET IBM437", IAC DO CHARSET IAC SB CHARSET "\x02IBM437" IAC SE, kRequest,
       true, CallerCharset::kCp437, "the client accepted CHARSET IBM437"},
      {"sends only TTYPE and LANG",
       kRefuseCharset + IAC WILL TTYPE IAC WILL ENVIRON + Type("xterm-256color") +
           Locale({{'\x03', "LANG", "en_US.UTF-8"}}),
       kAskType + kAskLocale, true, CallerCharset::kUtf8, "the client's LANG is en_US.UTF-8"},
      {"answers nothing", "", "", false, CallerCharset::kCp437,
       "the client named no character set"},
      {"refuses every question", kRefuseCharset + IAC WONT TTYPE IAC WONT ENVIRON, "", true,
       CallerCharset::kCp437, "the client named no character set"},
      {"LC_ALL comes before LANG",
       kRefuseCharset + IAC WONT TTYPE IAC WILL ENVIRON +
           Locale({{'\x00', "LANG", "en_US.UTF-8"}, {'\x03', "LC_ALL", "C"}}),
       kAskLocale, true, CallerCharset::kCp437, "the client's LC_ALL is C"},
      {"a terminal type that names UTF-8",
       kRefuseCharset + IAC WILL TTYPE IAC WONT ENVIRON + Type("xterm-utf8"), kAskType, true,
       CallerCharset::kUtf8, "the client's terminal type is xterm-utf8"},
      {"rejects CHARSET, and a plain terminal type",
       IAC DO CHARSET IAC SB CHARSET "\x03" IAC SE IAC WILL TTYPE IAC WONT ENVIRON + Type("ansi"),
       kRequest + kAskType, true, CallerCharset::kCp437, "the client named no character set"},
      {"says DO CHARSET twice and is asked once", IAC DO CHARSET IAC DO CHARSET, kRequest, false,
       CallerCharset::kCp437, ""},
      {"requests a set of its own", IAC WILL CHARSET IAC SB CHARSET "\x01 ISO-8859-1 UTF-8" IAC SE,
       IAC DO CHARSET IAC SB CHARSET "\x02UTF-8" IAC SE, true, CallerCharset::kUtf8,
       "the client accepted CHARSET UTF-8"},
      {"a terminal type nobody asked for is not read",
       Type("xterm-utf8") + kRefuseCharset + IAC WONT TTYPE IAC WONT ENVIRON, "", true,
       CallerCharset::kCp437, "no character set"},
  };
  for (const Case& c : cases) {
    // Each conversation fits in one piece of 1000 bytes; the second round cuts it after every
    // byte, so a command or sub-negotiation split between calls must give the same result.
    for (std::size_t piece : {std::size_t{1000}, std::size_t{1}}) {
      SCOPED_TRACE(std::string(c.name) + (piece == 1 ? ", byte by byte" : ""));
      TelnetCodec codec(true);
      std::string offers, data, answers;
      codec.Start(offers);
      for (std::size_t at = 0; at < c.client.size(); at += piece)
        codec.Receive(reinterpret_cast<const uint8_t*>(c.client.data()) + at,
                      std::min(piece, c.client.size() - at), data, answers);
      const TelnetCharsetProbe& probe = *codec.CharsetProbe();
      EXPECT_EQ(answers, c.answers);
      // Negotiation bytes must not leak into the caller's input.
      EXPECT_EQ(data, "");
      EXPECT_EQ(probe.Settled(), c.settled);
      EXPECT_EQ(probe.Choice(), c.choice);
      EXPECT_NE(probe.Reason().find(c.reason), std::string::npos) << probe.Reason();
    }
  }
}

TEST(TelnetCharsetProbe, WhatAClientNamesIsShownCleanAndShort) {
  TelnetCodec codec(true);
  std::string offers, data, answers;
  codec.Start(offers);
  // The value is cut at 40 bytes: the escape byte, "[2J" and 36 of the 200 letters. Shown() then
  // drops the escape byte, which leaves the 39 characters expected below, and the ".UTF-8" at the
  // end is never stored.
  std::string in = kRefuseCharset + IAC WONT TTYPE IAC WILL ENVIRON +
                   Locale({{'\x03', "LANG", "\x1b[2J" + std::string(200, 'x') + ".UTF-8"}});
  codec.Receive(reinterpret_cast<const uint8_t*>(in.data()), in.size(), data, answers);
  const TelnetCharsetProbe& probe = *codec.CharsetProbe();
  // A shortened value still answers the question, so the probe does not go on waiting.
  EXPECT_TRUE(probe.Settled());
  EXPECT_EQ(probe.Reason(), "the client's LANG is [2J" + std::string(36, 'x'));
  EXPECT_EQ(probe.Choice(), CallerCharset::kCp437);  // what is kept names nothing
}

}  // namespace
}  // namespace plat
