/*
 * Tests the socket links over real descriptors: socketpairs stand for inherited sockets, loopback
 * TCP for the tcp and listen kinds. Links are made from their text through ParseLinkSpec and
 * MakeLink, so parsing and opening are tested along with the traffic. The test plays the caller on
 * the other descriptor, and one test leaves that part to libtelnet. Everything runs in one thread,
 * so bytes or connections that a call waits for must be under way before it is made.
 */
#include "platform/link/link_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libtelnet.h>

#include "platform/link/link_listen.h"
#include "platform/link/link_spec.h"
#include "support/link_test_util.h"

namespace plat {
namespace {

using namespace std::string_literals;
using testing::Await;
using testing::ReadFor;
using testing::ReadN;
using testing::WriteAll;

// A failure is recorded with its message and gives null, so tests follow up with ASSERT_TRUE(link)
// before they use the link.
std::unique_ptr<Link> Make(const std::string& text, LinkOptions options = {}) {
  std::string error;
  auto linkSpec = ParseLinkSpec(text, &error);
  EXPECT_TRUE(linkSpec) << error;
  if (!linkSpec) return nullptr;
  auto link = MakeLink(*linkSpec, options, &error);
  EXPECT_TRUE(link) << error;
  return link;
}

// For texts that parse but cannot be opened: the spec is dereferenced, so a text the parser
// refuses does not belong here.
std::string MakeError(const std::string& text) {
  std::string error;
  auto linkSpec = ParseLinkSpec(text, &error);
  EXPECT_TRUE(linkSpec) << error;
  EXPECT_FALSE(MakeLink(*linkSpec, {}, &error));
  return error;
}

// Only waits count towards the 500, not bytes received. When they run out the bytes so far are
// returned, so a shortfall shows up in the caller's comparison instead of hanging the test.
std::string Received(Link& link, std::size_t n) {
  std::string got;
  for (int waits = 0; waits < 500 && got.size() < n;) {
    if (link.DataReady()) got += static_cast<char>(link.Receive());
    else Await(link, 1), ++waits;
  }
  return got;
}

// Owns both ends. A test that closes an end itself must set it to -1, or the destructor would
// close that number a second time, perhaps when it already belongs to another descriptor. Declared
// before the link, the pair outlives it, since locals are destroyed in reverse order.
struct Pair {
  int door = -1, caller = -1;
  Pair() {
    int sv[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    door = sv[0];
    caller = sv[1];
  }
  ~Pair() {
    if (door >= 0) close(door);
    if (caller >= 0) close(caller);
  }
  std::string LinkText(const char* kind) { return std::string(kind) + ":" + std::to_string(door); }
};

// A loopback server on a free port.
struct Server {
  int fd = -1;
  uint16_t port = 0;
  Server() {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so bind() picks a free one, which getsockname() then reads back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(listen(fd, 4), 0);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Server() { close(fd); }
};

// Gives -1 when the connection is refused, which one test expects.
int ConnectTo(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// 0xFF is the byte that tells raw from telnet: a telnet link would double it on the way out. On
// the way in, CR NUL stays two bytes here, while 0x7F arrives as a backspace.
TEST(SocketLink, RawSocketPassesBytesOnce) {
  Pair p;
  auto link = Make(p.LinkText("socket"));
  ASSERT_TRUE(link);
  EXPECT_TRUE(link->Init());
  // A socketpair has no IP address, so PeerText() is empty and the name carries the kind alone.
  EXPECT_EQ(link->Info().ident, "Brimlet Linux FOSSIL (socket)");
  EXPECT_EQ(ReadFor(p.caller, 20), "");  // no negotiation on a raw link
  link->Transmit("a\xFF\r\n"s);
  link->Flush();
  EXPECT_EQ(ReadN(p.caller, 4), "a\xFF\r\n");
  WriteAll(p.caller, "b\xFF\r\0\x7F"s);
  EXPECT_EQ(Received(*link, 5), "b\xFF\r\0\b"s);
}

// The three descriptors fail at different checks of IsConnectedSocket(): a pipe end, the same
// number once closed, and a TCP socket that was never connected.
TEST(SocketLink, RefusesWhatIsNotAConnectedSocket) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(MakeError("socket:" + std::to_string(fds[0])),
            "Descriptor " + std::to_string(fds[0]) + " is not a socket");
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(MakeError("telnet:" + std::to_string(fds[0])),
            "Descriptor " + std::to_string(fds[0]) + " is not open");
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(MakeError("socket:" + std::to_string(s)),
            "Descriptor " + std::to_string(s) + " is a socket that is not connected");
  close(s);
}

// The closed peer is noticed only when the link is waited on; from then on there is no descriptor
// to poll, and sending must do no harm.
TEST(SocketLink, CallerGoneIsALostCarrier) {
  Pair p;
  auto link = Make(p.LinkText("telnet"));
  ASSERT_TRUE(link);
  EXPECT_TRUE(link->Carrier());
  close(p.caller);
  p.caller = -1;
  Await(*link, 1000);  // the wait that notices
  EXPECT_FALSE(link->Carrier());
  EXPECT_EQ(link->PollFd(), -1);
  link->Transmit("lost");
  link->Flush();  // nothing is written, and no SIGPIPE
}

// An inherited socket is the board's relay to the caller: lowering DTR ends the door's part of
// the call and leaves the socket to the board, which takes the caller back.
TEST(SocketLink, LoweringDtrLeavesAnInheritedSocketToTheBoard) {
  for (const char* kind : {"socket", "telnet"}) {
    SCOPED_TRACE(kind);
    Pair p;
    int bbsCopy = dup(p.door);  // the BBS package still holds the socket
    auto link = Make(p.LinkText(kind));
    ASSERT_TRUE(link);
    link->Transmit("bye");
    link->SetDtr(false);
    EXPECT_FALSE(link->Carrier());
    EXPECT_NE(ReadFor(p.caller, 100).find("bye"), std::string::npos);
    link->Close();
    // shutdown() acts on the connection and so on every copy of the descriptor, whereas close()
    // ends only one. That this send still reaches the caller shows the link did not shut the
    // socket down.
    ASSERT_EQ(send(bbsCopy, "menu", 4, MSG_NOSIGNAL), 4);
    EXPECT_EQ(ReadFor(p.caller, 100), "menu");
    close(bbsCopy);
  }
}

// With small buffers and nobody reading, 200000 bytes cannot leave, so the 100 ms limit must end
// the wait. The lower bound leaves 10 ms of slack, the upper one room for a slow machine. The
// carrier stays: giving up on output does not end the call here.
TEST(SocketLink, DrainAndAFullQueueGiveUpOnACallerWhoNeverReads) {
  Pair p;
  int small = 4096;
  setsockopt(p.door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  setsockopt(p.caller, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  LinkOptions options;
  options.drainTimeoutMs = 100;
  auto link = Make(p.LinkText("socket"), options);
  ASSERT_TRUE(link);
  int64_t start = LinkNowMs();
  link->Transmit(std::string(200000, 'x'));  // beyond the queue: waits, then gives up
  link->Drain();
  int64_t took = LinkNowMs() - start;
  EXPECT_GE(took, 90);
  EXPECT_LT(took, 3000);
  EXPECT_TRUE(link->Carrier());
}

TEST(TelnetLink, NegotiatesEscapesAndFilters) {
  Pair p;
  auto link = Make(p.LinkText("telnet"));
  ASSERT_TRUE(link);
  // The door's opening offers: IAC WILL ECHO (255 251 1) and IAC WILL SUPPRESS-GO-AHEAD (255 251
  // 3).
  EXPECT_EQ(ReadN(p.caller, 6), "\xFF\xFB\x01\xFF\xFB\x03");

  // The literal is split because a hex escape takes every hex digit after it, and "b" is one. On
  // the wire the 0xFF is doubled, so three bytes become four.
  link->Transmit(
      "a\xFF"
      "b"s);
  link->Flush();
  EXPECT_EQ(ReadN(p.caller, 4),
            "a\xFF\xFF"
            "b");

  // DO for options 1 and 3 accepts the offers and needs no reply; DO 0 asks for binary and gets
  // WILL 0. Of the text, CR NUL and CR LF each become a lone CR and the doubled 0xFF becomes one,
  // which leaves five bytes. The s suffix keeps the embedded NULs.
  WriteAll(p.caller,
           "\xFF\xFD\x01\xFF\xFD\x03"
           "x\r\0"
           "\xFF\xFD\x00"
           "y\r\n\xFF\xFF"s);
  EXPECT_EQ(Received(*link, 5), "x\ry\r\xFF");
  EXPECT_EQ(ReadN(p.caller, 3), "\xFF\xFB\x00"s);  // binary accepted
}

// Option toggles answered into a queue that nobody empties would grow without end: the caller
// is lost once the queue has stayed full for the drain timeout, and the queue stays bounded.
TEST(TelnetLink, ACallerWhoSendsRequestsAndNeverReadsIsLost) {
  Pair p;
  int small = 4096;
  setsockopt(p.door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  setsockopt(p.caller, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  // Without this the test's own write() would block once the buffers are full, since the door's
  // side runs in the same thread.
  fcntl(p.caller, F_SETFL, O_NONBLOCK);
  LinkOptions options;
  options.drainTimeoutMs = 100;
  auto link = Make(p.LinkText("telnet"), options);
  ASSERT_TRUE(link);
  auto* fd = dynamic_cast<FdLink*>(link.get());
  ASSERT_TRUE(fd);
  std::string toggles;
  // DO 0 and DONT 0 by turns: each one reverses the option's state, so the door has something to
  // answer again and again. One round is 6000 bytes.
  for (int i = 0; i < 1000; ++i) toggles += "\xFF\xFD\x00\xFF\xFE\x00"s;
  std::size_t mostQueued = 0;
  int64_t start = LinkNowMs();
  // The 5000 ms only keep a failing test from running for ever; the loop should end by the loss of
  // the carrier.
  while (link->Carrier() && LinkNowMs() - start < 5000) {
    (void)!write(p.caller, toggles.data(), toggles.size());
    Await(*link, 1);  // the door's wait takes the requests in
    mostQueued = std::max(mostQueued, fd->Queued());
  }
  EXPECT_FALSE(link->Carrier());
  EXPECT_LE(mostQueued, kQueueLimit + 4096);
}

TEST(TcpLink, ConnectsToTheServerAndSpeaksRaw) {
  Server server;
  auto link = Make("tcp:127.0.0.1:" + std::to_string(server.port));
  ASSERT_TRUE(link);
  // The kernel completes the connection from the listen backlog, so Make() could return before
  // anything was accepted.
  int caller = accept(server.fd, nullptr, nullptr);
  ASSERT_GE(caller, 0);
  EXPECT_EQ(link->Info().ident,
            "Brimlet Linux FOSSIL (tcp 127.0.0.1:" + std::to_string(server.port) + ")");
  link->Transmit("\xFF"s);
  link->Flush();
  EXPECT_EQ(ReadN(caller, 1), "\xFF");
  close(caller);
  Await(*link, 1000);
  EXPECT_FALSE(link->Carrier());
}

// The inner scope closes the listening socket but keeps its number, which gives a port where
// nobody listens.
TEST(TcpLink, SaysWhenTheServerRefuses) {
  uint16_t port;
  {
    Server gone;
    port = gone.port;
  }
  std::string where = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(MakeError("tcp:" + where), "Cannot connect to " + where + ": Connection refused");
}

// Port 0 takes a free port, known through BoundPort() before any caller exists. Until Init() has a
// caller there is no descriptor to poll.
TEST(ListenLink, WaitsForTheFirstTelnetCallerOnly) {
  std::vector<std::string> said;
  LinkOptions options;
  options.say = [&](const std::string& text) { said.push_back(text); };
  auto link = Make("listen:127.0.0.1:0", options);
  ASSERT_TRUE(link);
  auto* listen = dynamic_cast<ListenLink*>(link.get());
  ASSERT_TRUE(listen);
  std::string where = "127.0.0.1:" + std::to_string(listen->BoundPort());
  EXPECT_EQ(link->PollFd(), -1);

  // Connecting before Init() works because the socket already listens: the caller waits in the
  // backlog, and Init() finds it there.
  int caller = ConnectTo(listen->BoundPort());
  ASSERT_GE(caller, 0);
  EXPECT_TRUE(link->Init());
  EXPECT_EQ(said, std::vector<std::string>{"Waiting for a telnet caller on " + where});
  EXPECT_EQ(ReadN(caller, 6), "\xFF\xFB\x01\xFF\xFB\x03");
  // Only the start is compared, since the client's own port is chosen by the system.
  EXPECT_EQ(link->Info().ident.rfind("Brimlet Linux FOSSIL (telnet 127.0.0.1:", 0), 0u);
  WriteAll(caller, "hi\r\n");
  EXPECT_EQ(Received(*link, 3), "hi\r");

  EXPECT_EQ(ConnectTo(listen->BoundPort()), -1);  // nobody else gets in
  close(caller);
  Await(*link, 1000);
  EXPECT_FALSE(link->Carrier());
}

// A telnet client of its own (libtelnet's client side): what it negotiates and what reaches
// its user.
class TelnetClient {
 public:
  explicit TelnetClient(int fd) : fd_(fd) {
    // Each row gives the option, what this client does itself, and what it lets the server do: it
    // never echoes, lets the server echo, and takes binary both ways. The table ends at -1 and is
    // static because libtelnet keeps the pointer.
    static const telnet_telopt_t options[] = {
        {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
        {TELNET_TELOPT_SGA, TELNET_WONT, TELNET_DO},
        {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
        {-1, 0, 0},
    };
    telnet_ = telnet_init(options, &TelnetClient::OnEvent, 0, this);
  }
  ~TelnetClient() { telnet_free(telnet_); }
  void Ask(unsigned char cmd, unsigned char option) { telnet_negotiate(telnet_, cmd, option); }
  void Type(const std::string& text) { telnet_send(telnet_, text.data(), text.size()); }
  // The events fire inside telnet_recv(), so replies to the door's offers are written before this
  // returns.
  void Read(int waitMs) {
    std::string got = ReadFor(fd_, waitMs);
    telnet_recv(telnet_, got.data(), got.size());
  }
  std::string shown;
  std::vector<std::string> agreed;  // "DO 1": the server will echo, ...

 private:
  // libtelnet is a C library and takes a plain function; self is the pointer given to
  // telnet_init().
  static void OnEvent(telnet_t*, telnet_event_t* ev, void* self) {
    auto* c = static_cast<TelnetClient*>(self);
    switch (ev->type) {
      case TELNET_EV_DATA: c->shown.append(ev->data.buffer, ev->data.size); break;
      case TELNET_EV_SEND: WriteAll(c->fd_, std::string(ev->data.buffer, ev->data.size)); break;
      case TELNET_EV_WILL: c->agreed.push_back("WILL " + std::to_string(ev->neg.telopt)); break;
      case TELNET_EV_DO: c->agreed.push_back("DO " + std::to_string(ev->neg.telopt)); break;
      default: break;
    }
  }
  int fd_;
  telnet_t* telnet_;
};

TEST(ListenLink, AgreesWithARealTelnetClient) {
  LinkOptions options;
  options.say = [](const std::string&) {};
  auto link = Make("listen:127.0.0.1:0", options);
  ASSERT_TRUE(link);
  int fd = ConnectTo(dynamic_cast<ListenLink*>(link.get())->BoundPort());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(link->Init());
  TelnetClient client(fd);
  client.Read(100);  // the door's offers, answered by the client
  client.Ask(TELNET_WILL, TELNET_TELOPT_BINARY);
  client.Ask(TELNET_DO, TELNET_TELOPT_BINARY);
  // Two waits, because the two requests may arrive in separate reads.
  for (int asked = 0; asked < 2; ++asked) Await(*link, 100);
  EXPECT_FALSE(link->DataReady());  // negotiation only: read and answered, nothing typed
  link->Flush();
  client.Read(100);
  // The first two entries are the door's offers. "DO 0" answers the client's WILL for binary, and
  // "WILL 0" its DO.
  EXPECT_EQ(client.agreed, (std::vector<std::string>{"WILL 1", "WILL 3", "DO 0", "WILL 0"}));

  client.Type("a\xFF\r\n");
  EXPECT_EQ(Received(*link, 3), "a\xFF\r");
  link->Transmit("\xFF\xFE ok"s);
  link->Flush();
  client.Read(100);
  EXPECT_EQ(client.shown, "\xFF\xFE ok");
  close(fd);
}

// The key is in the pipe before Init() starts, so the wait ends without a caller. It must be
// noticed but not read: the last read finds it still there.
TEST(ListenLink, AKeyGivesTheWaitUp) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  std::string said;
  LinkOptions options;
  options.cancelFd = keys[0];
  options.say = [&](const std::string& text) { said = text; };
  auto link = Make("listen:127.0.0.1:0", options);
  ASSERT_TRUE(link);
  WriteAll(keys[1], "\x1b");
  EXPECT_FALSE(link->Init());
  EXPECT_NE(said.find(" (a key gives up)"), std::string::npos) << said;
  EXPECT_FALSE(link->Carrier());
  EXPECT_EQ(ReadFor(keys[0], 10), "\x1b");  // left for the keyboard
  close(keys[0]);
  close(keys[1]);
}

// The time limit belongs to Init(), while a port in use already fails in MakeLink(), because
// opening the link is what binds the port.
TEST(ListenLink, GivesUpWhenNoCallerComesAndReportsAPortInUse) {
  LinkOptions options;
  options.acceptTimeoutMs = 30;
  options.say = [](const std::string&) {};
  auto link = Make("listen:127.0.0.1:0", options);
  ASSERT_TRUE(link);
  EXPECT_FALSE(link->Init());
  EXPECT_FALSE(link->Carrier());

  Server busy;
  std::string where = "127.0.0.1:" + std::to_string(busy.port);
  EXPECT_EQ(MakeError("listen:" + where), "Cannot listen on " + where + ": Address already in use");
}

}  // namespace
}  // namespace plat
