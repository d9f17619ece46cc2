/*
 * Table-driven checks of how link specification texts are parsed and described. Each table row is
 * one input, and its text goes into the failure trace. Accepted texts are compared field by field
 * with the parsed result, and refused ones must leave a reason in the error string. The last test
 * pins the usage text and which kinds speak telnet.
 */
#include "platform/link/link_spec.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(ParseLinkSpec, AcceptsEveryKind) {
  struct Case {
    const char* text;
    LinkKind kind;
    // A kind that takes no descriptor leaves fd at -1, because 0 is a valid one, as "socket:0"
    // shows.
    int fd;
    const char* host;
    // Port 0 appears both for kinds without a port and for "listen:[::]:0", so only kind tells the
    // two apart.
    int port;
    const char* device;
  } cases[] = {
      {"stdio", LinkKind::kStdio, -1, "", 0, ""},
      {"STDIO", LinkKind::kStdio, -1, "", 0, ""},
      {"socket:0", LinkKind::kSocket, 0, "", 0, ""},
      {"telnet:17", LinkKind::kTelnet, 17, "", 0, ""},
      {"tcp:bbs.example:2323", LinkKind::kTcp, -1, "bbs.example", 2323, ""},
      {"tcp:[::1]:65535", LinkKind::kTcp, -1, "::1", 65535, ""},
      {"listen:2323", LinkKind::kListen, -1, "127.0.0.1", 2323, ""},
      {"listen:0.0.0.0:23", LinkKind::kListen, -1, "0.0.0.0", 23, ""},
      {"listen:[::]:0", LinkKind::kListen, -1, "::", 0, ""},
      {"tty:/dev/ttyS0", LinkKind::kTty, -1, "", 0, "/dev/ttyS0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto linkSpec = ParseLinkSpec(c.text, &error);
    // The fatal form is needed because the lines below dereference the result.
    ASSERT_TRUE(linkSpec) << error;
    EXPECT_EQ(linkSpec->kind, c.kind);
    EXPECT_EQ(linkSpec->fd, c.fd);
    EXPECT_EQ(linkSpec->host, c.host);
    EXPECT_EQ(linkSpec->port, c.port);
    EXPECT_EQ(linkSpec->device, c.device);
  }
}

TEST(ParseLinkSpec, RefusesBadSpecsWithAReason) {
  struct Case {
    const char* text;
    // A part of the message is enough: "FD must be the number" also matches the longer text that
    // ends in "as socket:3".
    const char* says;
  } cases[] = {
      {"", "Unknown link \"\": use stdio, socket:FD"},
      {"serial:/dev/ttyS0", "Unknown link \"serial:/dev/ttyS0\""},
      {"stdio:1", "stdio takes nothing after it"},
      {"socket:", "FD must be the number of an open descriptor, as socket:3"},
      {"socket:-1", "FD must be the number"},
      {"telnet:3x", "FD must be the number of an open descriptor, as telnet:3"},
      {"socket:99999999999999999999", "FD must be the number"},
      {"tcp:host", "give HOST:PORT"},
      {"tcp:host:0", "PORT must be a number from 1 to 65535"},
      {"tcp:host:65536", "PORT must be a number from 1 to 65535"},
      {"tcp:host:+23", "PORT must be a number"},
      {"tcp::23", "the host before the port is empty"},
      {"tcp:::1:23", "IPv6 address in brackets"},
      {"tcp:[::1]23", "[ADDR]:PORT"},
      {"listen:", "PORT must be a number from 0 to 65535"},
      {"listen:addr:http", "PORT must be a number from 0 to 65535"},
      {"tty:", "give the serial device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseLinkSpec(c.text, &error));
    // find() gives npos when the expected words are missing, and the whole message is then
    // printed.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(LinkKinds, UsageAndTelnetComeFromTheOneTable) {
  // With 2, every line starts with two spaces, and the descriptions line up after the longest
  // form, listen:[ADDR:]PORT.
  EXPECT_EQ(LinkKindsUsage(2),
            "  stdio               standard input and output (the default)\n"
            "  socket:FD           an inherited socket, raw bytes\n"
            "  telnet:FD           an inherited socket; the door speaks telnet\n"
            "  tcp:HOST:PORT       a connection to HOST:PORT, raw bytes\n"
            "  listen:[ADDR:]PORT  the first telnet client on ADDR:PORT\n"
            "  tty:DEVICE          a serial device; DCD is the carrier\n");
  for (LinkKind kind : {LinkKind::kStdio, LinkKind::kSocket, LinkKind::kTcp, LinkKind::kTty})
    EXPECT_FALSE(SpeaksTelnet(kind));
  // A listening link speaks telnet like an inherited telnet socket, while plain socket and tcp
  // links carry raw bytes.
  EXPECT_TRUE(SpeaksTelnet(LinkKind::kTelnet));
  EXPECT_TRUE(SpeaksTelnet(LinkKind::kListen));
}

}  // namespace
}  // namespace plat
