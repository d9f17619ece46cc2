#include "platform/link_telnet_codec.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using namespace std::string_literals;

// IAC and the commands, as they appear on the wire.
#define IAC "\xFF"
#define WILL "\xFB"
#define WONT "\xFC"
#define DO "\xFD"
#define DONT "\xFE"
#define SB "\xFA"
#define SE "\xF0"

TEST(TelnetCodec, OffersEchoAndSuppressGoAhead) {
  TelnetCodec codec;
  std::string wire;
  codec.Start(wire);
  EXPECT_EQ(wire, IAC WILL "\x01" IAC WILL "\x03");
}

TEST(TelnetCodec, FiltersWhatTheCallerSends) {
  struct Case {
    const char* name;
    std::string in;
    std::string data;     // what reaches the door
    std::string answer;   // what the door answers on the wire
  } cases[] = {
      {"plain text", "hello", "hello", ""},
      {"IAC IAC is one 0xFF", "a" IAC IAC "b", "a\xFF" "b", ""},
      {"NOP and AYT vanish", "a" IAC "\xF1" "b" IAC "\xF6" "c", "abc", ""},
      {"CR NUL is CR", "x\r\0y"s, "x\ry", ""},
      {"CR LF is CR", "x\r\ny", "x\ry", ""},
      {"two Enters", "\r\0\r\n"s, "\r\r", ""},
      {"LF alone stays", "x\ny", "x\ny", ""},
      {"NUL without CR stays", "a\0b"s, "a\0b"s, ""},
      {"client agrees to our offers", IAC DO "\x01" IAC DO "\x03", "", ""},
      {"binary is accepted both ways", IAC WILL "\x00" IAC DO "\x00"s, "",
       IAC DO "\x00" IAC WILL "\x00"s},
      {"other options are refused", IAC WILL "\x1F" IAC DO "\x18" "k", "k",
       IAC DONT "\x1F" IAC WONT "\x18"},
      {"client may not echo", IAC WILL "\x01", "", IAC DONT "\x01"},
      {"sub-negotiation vanishes", "a" IAC SB "\x18\x00VT100" IAC SE "b"s, "ab", ""},
      {"IAC IAC inside a sub-negotiation", "a" IAC SB "\x18" IAC IAC IAC SE "b", "ab", ""},
      {"DEL is handed on as sent", "\x7F", "\x7F", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TelnetCodec codec;
    std::string offers;
    codec.Start(offers);
    std::string data, answer;
    codec.Receive(reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size(), data, answer);
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(TelnetCodec, CarriesStateAcrossReads) {
  // A command and an Enter split over two reads, byte by byte.
  std::string in = "a" IAC WILL "\x00" "b\r\0" IAC IAC "c\r\nd"s;
  TelnetCodec codec;
  std::string data, answer;
  for (char c : in) {
    uint8_t b = static_cast<uint8_t>(c);
    codec.Receive(&b, 1, data, answer);
  }
  EXPECT_EQ(data, "ab\r\xFF" "c\rd");
  EXPECT_EQ(answer, IAC DO "\x00"s);
  EXPECT_TRUE(codec.BinaryIn());
}

TEST(TelnetCodec, AnOverlongSubNegotiationIsDroppedAndDataGoesOn) {
  std::string in = IAC SB "\x18" + std::string(100000, 'x') + IAC SE "after";
  TelnetCodec codec;
  std::string data, answer;
  codec.Receive(reinterpret_cast<const uint8_t*>(in.data()), in.size(), data, answer);
  EXPECT_LT(data.size(), 100000u);
  EXPECT_EQ(data.substr(data.size() - 5), "after");
}

TEST(TelnetCodec, DoublesIacInWhatTheDoorSends) {
  struct Case {
    std::string out, wire;
  } cases[] = {
      {"plain", "plain"},
      {"\xFF", IAC IAC},
      {"a\xFF\xFF" "b", "a" IAC IAC IAC IAC "b"},
      {"\r\n\0\xFE"s, "\r\n\0\xFE"s},
  };
  for (const Case& c : cases) {
    TelnetCodec codec;
    std::string wire;
    codec.Send(c.out, wire);
    EXPECT_EQ(wire, c.wire);
  }
}

}  // namespace
}  // namespace plat
