/*
 * Turns the text of a link option into an open link in two steps, both driven by one table.
 * ParseLinkSpec picks the row by name and has its parse function fill a LinkSpec; MakeLink picks
 * the row by kind, calls its open function and then applies the settings shared by the kinds.
 * Parsing opens nothing, so a caller can still change the spec between the steps, which is the
 * place to set negotiated, as no parser here does. Failures travel as false, null or nullopt, with
 * a message for the sysop in *error.
 */
#include "platform/link/link_spec.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "platform/link/link_fd.h"
#include "platform/link/link_listen.h"
#include "platform/link/link_socket.h"
#include "platform/link/link_stdio.h"
#include "platform/link/link_tty.h"

namespace plat {
namespace {

// Applies to each address that the host name stands for, not to the whole attempt.
constexpr int kConnectTimeoutMs = 10000;

std::string Bad(std::string_view text) { return "Bad link \"" + std::string(text) + "\": "; }

// Returns false so that a parser can report and leave in one statement. error may be null.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// An empty text is no number. The cast matters because isdigit() is undefined for negative char
// values.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A number of at most `max`, digits only (no sign, no blanks).
bool ParseNumber(std::string_view s, long max, long* value) {
  // Nine digits reach at most 999999999, which fits a 32-bit long, so the sum cannot overflow
  // before it is compared with max. Leading zeros count as digits too.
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
  std::string bad = Bad(text);
  std::string_view host, port;
  if (!rest.empty() && rest.front() == '[') {
    // For "[::1]:2323" the bracket closes at 4, so the host is the three characters from 1 and the
    // port starts at 6. The size test comes before rest[close + 1], so "[::1]" without a port is
    // refused and not read past its end.
    std::size_t close = rest.find(']');
    if (close == std::string_view::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
      return Fail(error, bad + "write an IPv6 address as [ADDR]:PORT");
    host = rest.substr(1, close - 1);
    port = rest.substr(close + 2);
    if (host.empty()) return Fail(error, bad + "the address in brackets is empty");
  } else {
    // The last colon splits off the port. If the host still holds one, as in "::1:2323", the text
    // is an IPv6 address whose end cannot be told from a port, so brackets are demanded.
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
  // An empty port fails here too, since ParseNumber() wants at least one digit. The lower limit is
  // 1 for a server to connect to and 0 for listening.
  if (!ParseNumber(port, 65535, &value) || value < minPort)
    return Fail(error, bad + "PORT must be a number from " + std::to_string(minPort) + " to 65535");
  // The host can be empty here only for a lone PORT, as the other empty hosts were refused above.
  // "listen:2323" therefore listens on the loopback address alone.
  linkSpec->host = host.empty() ? "127.0.0.1" : std::string(host);
  linkSpec->port = static_cast<uint16_t>(value);
  return true;
}

// What follows the kind and its colon ("3", "host:2323"); colon tells whether there was one.
using ParseRest = bool (*)(std::string_view text, std::string_view rest, bool colon,
                           LinkSpec* linkSpec, std::string* error);
using OpenKind = std::unique_ptr<FdLink> (*)(const LinkSpec& linkSpec, const LinkOptions& options,
                                             std::string* error);

// The flag tells "stdio" from "stdio:", which both have an empty rest; the second is refused.
bool ParseNothing(std::string_view text, std::string_view, bool colon, LinkSpec*,
                  std::string* error) {
  return !colon || Fail(error, Bad(text) + "stdio takes nothing after it");
}

// The limit keeps the value within an int. Whether the descriptor is open and of the right sort is
// checked only on opening. The kind in the message is cut from the text, since socket and telnet
// share this parser.
bool ParseFd(std::string_view text, std::string_view rest, bool, LinkSpec* linkSpec,
             std::string* error) {
  long fd = 0;
  if (!ParseNumber(rest, 999999999, &fd)) {
    std::string kind(text.substr(0, text.find(':')));
    return Fail(error,
                Bad(text) + "FD must be the number of an open descriptor, as " + kind + ":3");
  }
  linkSpec->fd = static_cast<int>(fd);
  return true;
}

bool ParseServer(std::string_view text, std::string_view rest, bool, LinkSpec* linkSpec,
                 std::string* error) {
  return ParseHostPort(text, rest, false, 1, linkSpec, error);
}

bool ParseListen(std::string_view text, std::string_view rest, bool, LinkSpec* linkSpec,
                 std::string* error) {
  return ParseHostPort(text, rest, true, 0, linkSpec, error);
}

// Anything not empty is taken, further colons included, because only the first colon of the whole
// text separates the kind.
bool ParseDevice(std::string_view text, std::string_view rest, bool, LinkSpec* linkSpec,
                 std::string* error) {
  linkSpec->device = std::string(rest);
  return !rest.empty() || Fail(error, Bad(text) + "give the serial device, as tty:/dev/ttyS0");
}

std::unique_ptr<FdLink> OpenStdio(const LinkSpec&, const LinkOptions&, std::string*) {
  return std::make_unique<StdioLink>();
}

bool AsksCharset(const LinkOptions& options) { return options.charset == CallerCharset::kAuto; }

// Serves both socket and telnet, told apart by the spec's kind. The descriptor is checked before a
// link is built on it, and the link does not own it.
std::unique_ptr<FdLink> OpenInherited(const LinkSpec& linkSpec, const LinkOptions& options,
                                      std::string* error) {
  if (!IsConnectedSocket(linkSpec.fd, error)) return nullptr;
  bool telnet = linkSpec.kind == LinkKind::kTelnet;
  std::string peer = PeerText(linkSpec.fd);
  std::string what = telnet ? "telnet" : "socket";
  // A socket the package has negotiated on gets no second round of offers: the client's option
  // states are the package's, and how every client takes a repeated WILL ECHO has not been
  // shown. The codec still answers what the client asks and strips every command. An auto
  // character set still asks its three questions, which only --charset=auto sends: an option
  // the package has already agreed is not answered again and the question waits out its second.
  bool offers = !linkSpec.negotiated;
  return std::make_unique<SocketLink>(linkSpec.fd, false, telnet,
                                      peer.empty() ? what : what + " " + peer, AsksCharset(options),
                                      offers);
}

std::unique_ptr<FdLink> OpenTcp(const LinkSpec& linkSpec, const LinkOptions&, std::string* error) {
  int fd = ConnectTcp(linkSpec.host, linkSpec.port, kConnectTimeoutMs, error);
  if (fd < 0) return nullptr;
  return std::make_unique<SocketLink>(fd, true, false, "tcp " + PeerText(fd));
}

// The socket listens from here on, but the wait for a caller comes in Init(), so the callback,
// time limit and cancel descriptor must be set before the link is handed out.
std::unique_ptr<FdLink> OpenListen(const LinkSpec& linkSpec, const LinkOptions& options,
                                   std::string* error) {
  auto listen = ListenLink::Open(linkSpec.host, linkSpec.port, error, AsksCharset(options));
  if (!listen) return nullptr;
  listen->SetSay(options.say);
  listen->SetAcceptTimeoutMs(options.acceptTimeoutMs);
  listen->SetCancelFd(options.cancelFd);
  return listen;
}

std::unique_ptr<FdLink> OpenTty(const LinkSpec& linkSpec, const LinkOptions& options,
                                std::string* error) {
  return TtyLink::Open(linkSpec.device, options.rate, error);
}

// Every kind of link, once: its name, how the sysop writes it and what it is, how the rest of
// its text is read and how it is opened.
struct KindRow {
  LinkKind kind;
  std::string_view name;
  std::string_view form;
  std::string_view caller;
  bool telnet;  // the door speaks telnet on it itself
  ParseRest parse;
  OpenKind open;
};

// Names must be in lower case, because ParseLinkSpec() lowers what it compares with them. Names
// and kinds must be unique, as lookups stop at the first match. The order here is the order in the
// usage text and in the message for an unknown kind.
constexpr KindRow kKindRows[] = {
    {LinkKind::kStdio, "stdio", "stdio", "standard input and output (the default)", false,
     ParseNothing, OpenStdio},
    {LinkKind::kSocket, "socket", "socket:FD", "an inherited socket, raw bytes", false, ParseFd,
     OpenInherited},
    {LinkKind::kTelnet, "telnet", "telnet:FD", "an inherited socket; the door speaks telnet", true,
     ParseFd, OpenInherited},
    {LinkKind::kTcp, "tcp", "tcp:HOST:PORT", "a connection to HOST:PORT, raw bytes", false,
     ParseServer, OpenTcp},
    {LinkKind::kListen, "listen", "listen:[ADDR:]PORT", "the first telnet client on ADDR:PORT",
     true, ParseListen, OpenListen},
    {LinkKind::kTty, "tty", "tty:DEVICE", "a serial device; DCD is the carrier", false, ParseDevice,
     OpenTty},
};

// Null for a kind without a row; both callers check for it.
const KindRow* RowOf(LinkKind kind) {
  for (const KindRow& row : kKindRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

// "stdio, socket:FD, ... or tty:DEVICE"
std::string KindForms() {
  std::string forms;
  for (const KindRow& row : kKindRows) {
    // The row's address is compared with that of the last element, so "or" moves along when a row
    // is added at the end.
    if (!forms.empty()) forms += &row == std::end(kKindRows) - 1 ? " or " : ", ";
    forms += row.form;
  }
  return forms;
}

}  // namespace

// Only the kind is lowered: "TCP:Host:23" finds the tcp row and passes "Host:23" on unchanged.
// Without a colon the whole text is the kind and the rest is empty.
std::optional<LinkSpec> ParseLinkSpec(std::string_view text, std::string* error) {
  std::size_t colon = text.find(':');
  std::string kind(text.substr(0, colon));
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view rest =
      colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  for (const KindRow& row : kKindRows) {
    if (row.name != kind) continue;
    LinkSpec linkSpec;
    linkSpec.kind = row.kind;
    if (!row.parse(text, rest, colon != std::string_view::npos, &linkSpec, error))
      return std::nullopt;
    return linkSpec;
  }
  // Reached only when no row has the name; a known kind with a bad rest has already returned with
  // its parser's own message.
  Fail(error, "Unknown link \"" + std::string(text) + "\": use " + KindForms());
  return std::nullopt;
}

std::unique_ptr<Link> MakeLink(const LinkSpec& linkSpec, const LinkOptions& options,
                               std::string* error) {
  const KindRow* row = RowOf(linkSpec.kind);
  if (!row) return nullptr;
  std::unique_ptr<FdLink> link = row->open(linkSpec, options, error);
  if (!link) return nullptr;
  // These settings come after opening: an inherited telnet link has by now queued and flushed its
  // offers in its constructor. The pointer stays an FdLink until they are made.
  link->SetDrainTimeoutMs(options.drainTimeoutMs);
  if (options.charset) link->SetCharset(*options.charset, options.say, options.sayLate);
  return link;
}

bool SpeaksTelnet(LinkKind kind) {
  const KindRow* row = RowOf(kind);
  return row && row->telnet;
}

std::string LinkKindsUsage(std::size_t indent) {
  std::string usage;
  for (const KindRow& row : kKindRows) {
    std::string form(row.form);
    // Pads the form to 20 columns but leaves at least two blanks: the 18 characters of
    // "listen:[ADDR:]PORT" just fit, while a form of 19 would take 21 and push its description out
    // of line.
    form.resize(std::max<std::size_t>(form.size() + 2, 20), ' ');
    usage += std::string(indent, ' ') + form + std::string(row.caller) + "\n";
  }
  return usage;
}

}  // namespace plat
