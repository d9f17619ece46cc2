#pragma once
// What serves the remote caller's port, as the sysop names it with --link=SPEC: stdio (the
// default), socket:FD, telnet:FD, tcp:HOST:PORT, listen:[ADDR:]PORT (ADDR 127.0.0.1 unless
// given) or tty:DEVICE. Each kind is one row of the table in link_spec.cpp, which says how it is
// written, what it is, how its text is read and how it is opened; adding a kind is adding a row
// (and its LinkKind). An IPv6 address is written in brackets: tcp:[::1]:2323, listen:[::]:2323.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/link/caller_charset.h"
#include "platform/link/link.h"

namespace plat {

enum class LinkKind { kStdio, kSocket, kTelnet, kTcp, kListen, kTty };

struct LinkSpec {
  LinkKind kind = LinkKind::kStdio;
  int fd = -1;  // socket, telnet
  // telnet: the BBS package that hands the socket over has negotiated the options with the
  // caller's client already, so the door sends no offers of its own (see MakeLink).
  bool negotiated = false;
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
  // --charset: the caller's character set, said through `say` once it is known; nothing is
  // cp437 without a word.
  std::optional<CallerCharset> charset;
  // --charset=auto: a set the client accepted only after the choice was made, which the link
  // follows from then on, with the line that tells it. It comes in the middle of the call, so it
  // has a callback of its own: the local screen is the caller's copy by then.
  std::function<void(CallerCharset, const std::string&)> sayLate;
};

// Opens what the linkSpec names. Nothing, with *error set, when it cannot be opened: a descriptor
// that is not a connected socket, a server that refuses, an address in use, a missing device.
std::unique_ptr<Link> MakeLink(const LinkSpec& linkSpec, const LinkOptions& options,
                               std::string* error);

// True for the kinds on which the door speaks telnet itself (and can ask the client things).
bool SpeaksTelnet(LinkKind kind);
// One line per kind for a usage text: the form, then what it is, after `indent` blanks.
std::string LinkKindsUsage(std::size_t indent);

}  // namespace plat
