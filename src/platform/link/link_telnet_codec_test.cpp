#include "platform/link/link_telnet_codec.h"

#include <gtest/gtest.h>

#include "support/telnet_test_bytes.h"

namespace plat {
namespace {

using namespace std::string_literals;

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
    std::string data;    // what reaches the door
    std::string answer;  // what the door answers on the wire
  } cases[] = {
      {"plain text", "hello", "hello", ""},
      {"IAC IAC is one 0xFF", "a" IAC IAC "b",
       "a\xFF"
       "b",
       ""},
      {"NOP and AYT vanish",
       "a" IAC "\xF1"
       "b" IAC "\xF6"
       "c",
       "abc", ""},
      {"CR NUL is CR", "x\r\0y"s, "x\ry", ""},
      {"CR LF is CR", "x\r\ny", "x\ry", ""},
      {"two Enters", "\r\0\r\n"s, "\r\r", ""},
      {"LF alone stays", "x\ny", "x\ny", ""},
      {"NUL without CR stays", "a\0b"s, "a\0b"s, ""},
      {"client agrees to our offers", IAC DO "\x01" IAC DO "\x03", "", ""},
      {"binary is accepted both ways", IAC WILL "\x00" IAC DO "\x00"s, "",
       IAC DO "\x00" IAC WILL "\x00"s},
      {"other options are refused",
       IAC WILL "\x1F" IAC DO "\x18"
                "k",
       "k", IAC DONT "\x1F" IAC WONT "\x18"},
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
  std::string in = "a" IAC WILL
                   "\x00"
                   "b\r\0" IAC IAC "c\r\nd"s;
  TelnetCodec codec;
  std::string data, answer;
  for (char c : in) {
    uint8_t b = static_cast<uint8_t>(c);
    codec.Receive(&b, 1, data, answer);
  }
  EXPECT_EQ(data,
            "ab\r\xFF"
            "c\rd");
  EXPECT_EQ(answer, IAC DO "\x00"s);
  EXPECT_TRUE(codec.BinaryIn());
}

// However long a sub-negotiation is, none of it reaches the door as keys ("E" would open the
// editor), whether it comes in one read or in many; one of up to the limit vanishes as well.
TEST(TelnetCodec, ASubNegotiationIsDroppedWholeHoweverLong) {
  struct Case {
    std::size_t payload, piece;
  } cases[] = {{100000, 1 << 20}, {100000, 4096}, {kMaxSubnegotiation - 8, 7}, {20000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    std::string in = "a" IAC SB "\x18" + std::string(c.payload / 2, 'E') + IAC IAC +
                     std::string(c.payload / 2, 'E') + IAC SE "after";
    TelnetCodec codec;
    std::string data, answer;
    for (std::size_t at = 0; at < in.size(); at += c.piece)
      codec.Receive(reinterpret_cast<const uint8_t*>(in.data()) + at,
                    std::min(c.piece, in.size() - at), data, answer);
    EXPECT_EQ(data, "aafter");
    EXPECT_EQ(answer, "");
  }
}

// A refused request is answered once, however often it comes; an agreed option is answered
// when its state changes and not when it is asked again for the state it has.
TEST(TelnetCodec, AnswersEachRequestOncePerChangeOfState) {
  struct Case {
    const char* name;
    std::string in;
    int times;
    std::string answer;
  } cases[] = {
      {"unknown option offered", IAC WILL "\xC8", 1000, IAC DONT "\xC8"},
      {"unknown option asked for", IAC DO "\x18", 1000, IAC WONT "\x18"},
      {"client may not echo, asked often", IAC WILL "\x01", 50, IAC DONT "\x01"},
      {"binary asked again", IAC DO "\x00"s, 1000, IAC WILL "\x00"s},
      {"binary toggled", IAC DO "\x00" IAC DONT "\x00"s, 3,
       IAC WILL "\x00" IAC WONT "\x00" IAC WILL "\x00" IAC WONT "\x00" IAC WILL "\x00" IAC WONT
                "\x00"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TelnetCodec codec;
    std::string data, answer;
    for (int i = 0; i < c.times; ++i)  // each request cut over two reads
      for (std::size_t at = 0; at < c.in.size(); at += 2)
        codec.Receive(reinterpret_cast<const uint8_t*>(c.in.data()) + at,
                      std::min<std::size_t>(2, c.in.size() - at), data, answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(data, "");
  }
}

// A client may not switch the door's input to compressed, nor make its keys depend on how the
// bytes were cut into reads with a malformed sub-negotiation that libtelnet would parse: the
// keys after any sub-negotiation arrive as sent, whether it ends properly, ends with another
// command, or comes in pieces. The fuzzer's finds are kept as they came: the odd IAC of the
// first ends the sub-negotiation and takes the next "V" as its command; the second is a broken
// NEW-ENVIRON cut short by another sub-negotiation.
TEST(TelnetCodec, SubNegotiationsCannotTakeTheKeys) {
  const std::string environ = IAC SB "\x27\x00" IAC SB "\xFA\x56" IAC "\x7A\xC9\xC9\x7A\x7A"s;
  const std::string found = "\xFF\xFAV" + std::string(25, 'V') + std::string(43, '\xFF') +
                            std::string(63, 'V') + "\x8B\x18\xA5\xFF\x05";
  struct Case {
    const char* name;
    std::string in;
    std::string data;
    std::size_t piece;
  } cases[] = {
      {"ended by SE", IAC SB "\x56" IAC SE "hello\r\n", "hello\r", 1000},
      {"byte by byte", IAC SB "\x56" IAC SE "hello\r\n", "hello\r", 1},
      {"ended by another command",
       "a" IAC SB "\x56" IAC WILL "\x1F"
       "bc",
       "abc", 1000},
      {"IAC IAC does not end it", IAC SB "\x56" IAC IAC IAC SE "ok", "ok", 2},
      {"COMPRESS2 as data is data", "\x56" IAC IAC "\x56", "\x56\xFF\x56", 1000},
      {"fuzzer's find, whole", found, std::string(62, 'V') + "\x8B\x18\xA5", 1000},
      {"fuzzer's find, in fours", found, std::string(62, 'V') + "\x8B\x18\xA5", 4},
      {"broken NEW-ENVIRON, whole", environ, "\xC9\xC9zz", 1000},
      {"broken NEW-ENVIRON, byte by byte", environ, "\xC9\xC9zz", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TelnetCodec codec;
    std::string data, answer;
    for (std::size_t at = 0; at < c.in.size(); at += c.piece)
      codec.Receive(reinterpret_cast<const uint8_t*>(c.in.data()) + at,
                    std::min(c.piece, c.in.size() - at), data, answer);
    EXPECT_EQ(data, c.data);
  }
}

TEST(TelnetCodec, DoublesIacInWhatTheDoorSends) {
  struct Case {
    std::string out, wire;
  } cases[] = {
      {"plain", "plain"},
      {"\xFF", IAC IAC},
      {"a\xFF\xFF"
       "b",
       "a" IAC IAC IAC IAC "b"},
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
