#pragma once
// What serves the remote caller's port, as the sysop names it with --link=SPEC:
//
//   stdio                  the caller on standard input and output (the default)
//   socket:FD              an inherited, connected socket carrying raw bytes
//   telnet:FD              an inherited socket straight from the caller's telnet client
//   tcp:HOST:PORT          a server to connect to, raw bytes
//   listen:[ADDR:]PORT     the first telnet client on ADDR (127.0.0.1 unless given)
//   tty:DEVICE             a serial device; DCD is the carrier, DTR hangs up
//
// An IPv6 address is written in brackets: tcp:[::1]:2323, listen:[::]:2323.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link.h"

namespace plat {

enum class LinkKind { kStdio, kSocket, kTelnet, kTcp, kListen, kTty };

struct LinkSpec {
  LinkKind kind = LinkKind::kStdio;
  int fd = -1;         // socket, telnet
  std::string host;    // tcp: the server; listen: the address to listen on
  uint16_t port = 0;   // tcp: 1 to 65535; listen: 0 takes any free port
  std::string device;  // tty
};

// The linkSpec, or nothing with *error set to a message for the sysop.
std::optional<LinkSpec> ParseLinkSpec(std::string_view text, std::string* error);

struct LinkOptions {
  int32_t rate = 0;            // tty: the connect rate; 0 or an odd rate leaves it as set
  int drainTimeoutMs = 30000;  // FOSSIL 08h gives up on a caller who does not read
  int acceptTimeoutMs = -1;    // listen: how long Init() waits for a caller (-1: for ever)
  int cancelFd = -1;           // listen: input here (the local keyboard) gives the wait up
  // listen: says where the door waits for its caller (default: a line on stderr). The wait that
  // follows draws nothing, so the callback must make the text visible at once (Pc().Flush()).
  std::function<void(const std::string&)> say;
};

// Opens what the linkSpec names. Nothing, with *error set, when it cannot be opened: a descriptor
// that is not a connected socket, a server that refuses, an address in use, a missing device.
std::unique_ptr<Link> MakeLink(const LinkSpec& linkSpec, const LinkOptions& options,
                               std::string* error);

}  // namespace plat
