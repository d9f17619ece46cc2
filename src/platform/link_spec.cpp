#include "platform/link_spec.h"

#include <cctype>
#include <cstdio>

#include "platform/link_listen.h"
#include "platform/link_socket.h"
#include "platform/link_stdio.h"
#include "platform/link_fd.h"
#include "platform/link_tty.h"

namespace plat {
namespace {

constexpr int kConnectTimeoutMs = 10000;
const char kKinds[] =
    "stdio, socket:FD, telnet:FD, tcp:HOST:PORT, listen:[ADDR:]PORT or tty:DEVICE";

// Returning false lets a parser report and give up in one expression. A null error drops the
// message.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool AllDigits(std::string_view s) {
  // Without this an empty string would pass the loop, and "listen:" would read as port 0.
  if (s.empty()) return false;
  // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can be.
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A number of at most `max`, digits only (no sign, no blanks).
bool ParseNumber(std::string_view s, long max, long* value) {
  // Nine digits at most keep v within 999999999, which fits even a 32-bit long, so the sum below
  // cannot overflow. Leading zeros count towards the nine.
  if (!AllDigits(s) || s.size() > 9) return false;
  long v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  if (v > max) return false;
  *value = v;
  return true;
}

// "HOST:PORT", "[V6]:PORT"; with hostOptional, "PORT" alone too.
bool ParseHostPort(std::string_view text, std::string_view rest, bool hostOptional, long minPort,
                   LinkSpec* linkSpec, std::string* error) {
  std::string bad = "Bad link \"" + std::string(text) + "\": ";
  std::string_view host, port;
  if (!rest.empty() && rest.front() == '[') {
    std::size_t close = rest.find(']');
    if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
      return Fail(error, bad + "write an IPv6 address as [ADDR]:PORT");
    host = rest.substr(1, close - 1);
    port = rest.substr(close + 2);
    if (host.empty()) return Fail(error, bad + "the address in brackets is empty");
  } else {
    std::size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos) {
      if (!hostOptional) return Fail(error, bad + "give HOST:PORT");
      port = rest;
    } else {
      host = rest.substr(0, colon);
      port = rest.substr(colon + 1);
      if (host.find(':') != std::string_view::npos)
        return Fail(error, bad + "write an IPv6 address in brackets, as [::1]:2323");
      if (host.empty()) return Fail(error, bad + "the host before the port is empty");
    }
  }
  long value = 0;
  if (!ParseNumber(port, 65535, &value) || value < minPort)
    return Fail(error, bad + "PORT must be a number from " + std::to_string(minPort) + " to 65535");
  linkSpec->host = host.empty() ? "127.0.0.1" : std::string(host);
  linkSpec->port = static_cast<uint16_t>(value);
  return true;
}

}  // namespace

std::optional<LinkSpec> ParseLinkSpec(std::string_view text, std::string* error) {
  LinkSpec linkSpec;
  std::size_t colon = text.find(':');
  std::string kind(text.substr(0, colon));
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest =
      colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  std::string bad = "Bad link \"" + std::string(text) + "\": ";
  bool ok = true;

  if (kind == "stdio") {
    linkSpec.kind = LinkKind::kStdio;
    if (colon != std::string_view::npos) ok = Fail(error, bad + "stdio takes nothing after it");
  } else if (kind == "socket" || kind == "telnet") {
    linkSpec.kind = kind == "socket" ? LinkKind::kSocket : LinkKind::kTelnet;
    long fd = 0;
    if (!ParseNumber(rest, 999999999, &fd))
      ok = Fail(error, bad + "FD must be the number of an open descriptor, as " + kind + ":3");
    linkSpec.fd = static_cast<int>(fd);
  } else if (kind == "tcp") {
    linkSpec.kind = LinkKind::kTcp;
    ok = ParseHostPort(text, rest, false, 1, &linkSpec, error);
  } else if (kind == "listen") {
    linkSpec.kind = LinkKind::kListen;
    ok = ParseHostPort(text, rest, true, 0, &linkSpec, error);
  } else if (kind == "tty") {
    linkSpec.kind = LinkKind::kTty;
    linkSpec.device = std::string(rest);
    if (linkSpec.device.empty())
      ok = Fail(error, bad + "give the serial device, as tty:/dev/ttyS0");
  } else {
    ok = Fail(error, "Unknown link \"" + std::string(text) + "\": use " + kKinds);
  }
  if (!ok) return std::nullopt;
  return linkSpec;
}

std::unique_ptr<Link> MakeLink(const LinkSpec& linkSpec, const LinkOptions& options,
                               std::string* error) {
  std::unique_ptr<FdLink> link;
  switch (linkSpec.kind) {
    case LinkKind::kStdio: link = std::make_unique<StdioLink>(); break;
    case LinkKind::kSocket:
    case LinkKind::kTelnet: {
      if (!IsConnectedSocket(linkSpec.fd, error)) return nullptr;
      bool telnet = linkSpec.kind == LinkKind::kTelnet;
      std::string peer = PeerText(linkSpec.fd);
      std::string what = telnet ? "telnet" : "socket";
      link = std::make_unique<SocketLink>(linkSpec.fd, false, telnet,
                                          peer.empty() ? what : what + " " + peer);
      break;
    }
    case LinkKind::kTcp: {
      int fd = ConnectTcp(linkSpec.host, linkSpec.port, kConnectTimeoutMs, error);
      if (fd < 0) return nullptr;
      link = std::make_unique<SocketLink>(fd, true, false, "tcp " + PeerText(fd));
      break;
    }
    case LinkKind::kListen: {
      auto listen = ListenLink::Open(linkSpec.host, linkSpec.port, error);
      if (!listen) return nullptr;
      listen->SetSay(options.say);
      listen->SetAcceptTimeoutMs(options.acceptTimeoutMs);
      listen->SetCancelFd(options.cancelFd);
      link = std::move(listen);
      break;
    }
    case LinkKind::kTty:
      link = TtyLink::Open(linkSpec.device, options.rate, error);
      if (!link) return nullptr;
      break;
  }
  link->SetDrainTimeoutMs(options.drainTimeoutMs);
  return link;
}

}  // namespace plat
