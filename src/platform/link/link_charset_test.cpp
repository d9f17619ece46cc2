// The caller's character set on the real links: translation both ways, today's bytes for cp437,
// and auto asking a telnet client over a socket.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/link/link_fd.h"
#include "platform/link/link_spec.h"
#include "platform/link/link_stdio.h"
#include "support/link_test_util.h"

namespace plat {
namespace {

using namespace std::string_literals;
using testing::ReadFor;
using testing::ReadN;
using testing::Received;
using testing::WriteAll;

const std::string kOffers = "\xFF\xFB\x01\xFF\xFB\x03"s;
const std::string kQuestions = "\xFF\xFB\x2A\xFF\xFD\x18\xFF\xFD\x27"s;

struct SocketPair {
  int door = -1, caller = -1;
  SocketPair() {
    int sv[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    door = sv[0];
    caller = sv[1];
  }
  ~SocketPair() {
    close(door);
    close(caller);
  }
};

struct Said {
  std::vector<std::string> lines;
  std::function<void(const std::string&)> Say() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

std::unique_ptr<Link> Open(const std::string& text, LinkOptions options) {
  std::string error;
  auto linkSpec = ParseLinkSpec(text, &error);
  EXPECT_TRUE(linkSpec) << error;
  auto link = linkSpec ? MakeLink(*linkSpec, options, &error) : nullptr;
  EXPECT_TRUE(link) << error;
  return link;
}

// A link of a kind ("socket", "telnet", "stdio") on fd, in the character set given.
std::unique_ptr<Link> OpenKind(const std::string& kind, int fd, CallerCharset charset, Said& said) {
  if (kind == "stdio") {
    auto stdio = std::make_unique<StdioLink>(fd, fd, -1);
    stdio->SetCharset(charset, said.Say());
    return stdio;
  }
  LinkOptions options;
  options.charset = charset;
  options.say = said.Say();
  return Open(kind + ":" + std::to_string(fd), options);
}

TEST(LinkCharset, Utf8CallerOnARawSocketATelnetSocketAndStdio) {
  const std::string shown = "\xC4 caf\x82 \x01\x1b[0m\r\n";
  const std::string seen = "\u2500 caf\u00E9 \u263A\x1b[0m\r\n";
  for (const char* kind : {"socket", "telnet", "stdio"}) {
    SCOPED_TRACE(kind);
    SocketPair pair;
    Said said;
    std::unique_ptr<Link> link = OpenKind(kind, pair.door, CallerCharset::kUtf8, said);
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->Init());
    EXPECT_EQ(said.lines, std::vector<std::string>{"Caller character set: UTF-8"});
    std::string offers = std::string(kind) == "telnet" ? kOffers : "";
    link->Transmit(shown);
    link->Flush();
    EXPECT_EQ(ReadN(pair.caller, offers.size() + seen.size()), offers + seen);

    // "café ☺", the é cut between two reads; a euro sign and a broken sequence vanish whole.
    WriteAll(pair.caller, "caf\xC3");
    EXPECT_EQ(Received(*link, 3), "caf");
    WriteAll(pair.caller, "\xA9 \xE2\x98\xBA\xE2\x82\xAC\x80!\r");
    EXPECT_EQ(Received(*link, 5), "\x82 \x01!\r");
    // ... and the caller hears that something did not arrive, once for the whole read.
    link->Flush();
    EXPECT_EQ(ReadFor(pair.caller, 50), "\a");
    // DEL on the line is Backspace, as ever; the house typed as a character is 7Fh.
    WriteAll(pair.caller, "\x7F\u2302");
    EXPECT_EQ(Received(*link, 2), "\b\x7F");
  }
}

TEST(LinkCharset, Cp437CallerGetsTheBytesOfToday) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (bool given : {false, true}) {
    SCOPED_TRACE(given ? "--charset=cp437" : "no --charset");
    SocketPair pair;
    Said said;
    LinkOptions options;
    if (given) options.charset = CallerCharset::kCp437;
    options.say = said.Say();
    auto link = Open("socket:" + std::to_string(pair.door), options);
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->Init());
    link->Transmit(all);
    link->Flush();
    EXPECT_EQ(ReadN(pair.caller, all.size()), all);
    WriteAll(pair.caller, all);
    std::string in = all;
    in[127] = 8;  // DEL is Backspace, as ever
    EXPECT_EQ(Received(*link, all.size()), in);
    EXPECT_EQ(said.lines.size(), given ? 1u : 0u);
  }
}

// A board that translates the door's output itself serves callers on both kinds of terminal on
// one entry: the door's bytes go out untouched, and each caller's typing is read as it was meant.
TEST(LinkCharset, BoardSendsTheDoorsBytesAndReadsEitherTerminalsTyping) {
  const std::string shown = "\xC4 caf\x82 \x01\x1b[0m\r\n";
  for (const char* kind : {"socket", "stdio"}) {
    SCOPED_TRACE(kind);
    SocketPair pair;
    Said said;
    std::unique_ptr<Link> link = OpenKind(kind, pair.door, CallerCharset::kBoard, said);
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->Init());
    EXPECT_EQ(said.lines, std::vector<std::string>{"Caller character set: board"});
    EXPECT_TRUE(link->TypingFromUtf8());
    link->Transmit(shown);
    link->Flush();
    EXPECT_EQ(ReadN(pair.caller, shown.size()), shown);

    const std::string note = "Caf\x82 cr\x8Ame \xAB\r";
    WriteAll(pair.caller, "Caf\u00E9 cr\u00E8me \u00BD\r");  // a UTF-8 terminal
    EXPECT_EQ(Received(*link, note.size()), note);
    WriteAll(pair.caller, note);  // a CP437 terminal
    EXPECT_EQ(Received(*link, note.size()), note);
    // A character the code page lacks is refused with a bell; a CP437 caller's lone "ß", the
    // lead byte of a UTF-8 character, is taken once nothing follows it.
    WriteAll(pair.caller, "\u20AC\xE1");
    EXPECT_EQ(Received(*link, 1), "\xE1");
    link->Flush();
    EXPECT_EQ(ReadFor(pair.caller, 50), "\a");
    WriteAll(pair.caller, "\x7F");
    EXPECT_EQ(Received(*link, 1), "\b");
  }
}

// A telnet client in a thread of its own: it answers the door's offers, then each question when
// it sees it. Typed keys may come along before the character set is agreed.
struct Client {
  int fd;
  std::string offers;  // what the door opens with
  std::string onOffers;
  std::vector<std::pair<std::string, std::string>> answers;  // (the door's question, answer)
  std::string heard;
  std::thread thread;

  void Start() {
    thread = std::thread([this] {
      std::size_t next = 0;
      bool offered = false;
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (std::chrono::steady_clock::now() < until) {
        heard += ReadFor(fd, 20);
        if (!offered && heard.find(offers) != std::string::npos) {
          offered = true;
          WriteAll(fd, onOffers);
        }
        while (next < answers.size() && heard.find(answers[next].first) != std::string::npos)
          WriteAll(fd, answers[next++].second);
        if (offered && next == answers.size()) return;
      }
    });
  }
  void Join() {
    if (thread.joinable()) thread.join();
  }
};

TEST(LinkCharset, AutoAsksATelnetClientBeforeTheFirstByteGoesOut) {
  const std::string request = "\xFF\xFA\x2A\x01;UTF-8;IBM437;CP437\xFF\xF0"s;
  const std::string askType = "\xFF\xFA\x18\x01\xFF\xF0"s;
  const std::string askLocale = "\xFF\xFA\x27\x01\x03LC_ALL\x03LC_CTYPE\x03LANG\xFF\xF0"s;
  struct Case {
    const char* name;
    std::string onOffers;
    std::vector<std::pair<std::string, std::string>> answers;
    const char* said;
    bool waitsTheWholeSecond;
    bool negotiated = false;  // the socket comes from a package that has negotiated on it
  } cases[] = {
      {"agrees to CHARSET UTF-8",
       "\xFF\xFD\x01\xFF\xFD\x03\xFF\xFD\x2A\xFF\xFC\x18\xFF\xFC\x27\xC3\xA9"s,
       {{request, "\xFF\xFA\x2A\x02UTF-8\xFF\xF0"s}},
       "Caller character set: UTF-8 (auto: the client accepted CHARSET UTF-8)",
       false},
      {"sends only TTYPE and LANG",
       "\xFF\xFE\x2A\xFF\xFB\x18\xFF\xFB\x27\xC3\xA9"s,
       {{askType, "\xFF\xFA\x18\x00xterm-256color\xFF\xF0"s},
        {askLocale,
         "\xFF\xFA\x27\x00\x03LANG\x01"
         "en_US.UTF-8\xFF\xF0"s}},
       "Caller character set: UTF-8 (auto: the client's LANG is en_US.UTF-8)",
       false},
      {"on a socket the package negotiated, asked the questions alone",
       "\xFF\xFE\x2A\xFF\xFC\x18\xFF\xFB\x27\xC3\xA9"s,
       {{askLocale,
         "\xFF\xFA\x27\x00\x03LC_CTYPE\x01"
         "C.UTF-8\xFF\xF0"s}},
       "Caller character set: UTF-8 (auto: the client's LC_CTYPE is C.UTF-8)",
       false,
       true},
      {"answers nothing",
       "\xC3\xA9",
       {},
       "Caller character set: CP437 (auto: the client named no character set)",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocketPair pair;
    Said said;
    LinkOptions options;
    options.charset = CallerCharset::kAuto;
    options.say = said.Say();
    auto start = std::chrono::steady_clock::now();
    LinkSpec linkSpec;
    linkSpec.kind = LinkKind::kTelnet;
    linkSpec.fd = pair.door;
    linkSpec.negotiated = c.negotiated;
    std::string error;
    auto link = MakeLink(linkSpec, options, &error);
    ASSERT_TRUE(link) << error;
    const std::string opening = c.negotiated ? kQuestions : kOffers + kQuestions;
    Client client{pair.caller, opening, c.onOffers, c.answers, {}, {}};
    client.Start();
    ASSERT_TRUE(link->Init());
    auto took = std::chrono::steady_clock::now() - start;
    client.Join();
    EXPECT_EQ(client.heard.substr(0, opening.size()), opening);
    EXPECT_EQ(said.lines, std::vector<std::string>{c.said});
    // A client that says nothing is waited for a second from the connection, no longer.
    if (c.waitsTheWholeSecond) {
      EXPECT_GE(took, std::chrono::milliseconds(kCharsetAnswerMs));
    }

    // The key typed while the question was open is read in the set agreed.
    bool utf8 = std::string(c.said).find("UTF-8 (") != std::string::npos;
    EXPECT_EQ(Received(*link, utf8 ? 1 : 2), utf8 ? "\x82" : "\xC3\xA9");
    link->Transmit("\xC4");
    link->Flush();
    EXPECT_EQ(ReadFor(pair.caller, 50), utf8 ? "\u2500" : "\xC4");
  }
}

// A client that accepts CHARSET UTF-8 after the first second believes UTF-8 agreed: the link
// follows it, its typing at once and the output from the next clear screen on, and says so
// through its own callback, never the start-up one; nothing the client sends later changes the
// set again.
TEST(LinkCharset, ALateAcceptanceSwitchesOnceFromTheNextScreenOn) {
  SocketPair pair;
  Said said;
  std::vector<std::pair<CallerCharset, std::string>> late;
  LinkOptions options;
  options.charset = CallerCharset::kAuto;
  options.say = said.Say();
  options.sayLate = [&late](CallerCharset set, const std::string& line) {
    late.emplace_back(set, line);
  };
  auto link = Open("telnet:" + std::to_string(pair.door), options);
  ASSERT_TRUE(link);
  // Agrees to be asked, refuses the other questions, and leaves the request unanswered.
  WriteAll(pair.caller, "\xFF\xFD\x01\xFF\xFD\x03\xFF\xFD\x2A\xFF\xFC\x18\xFF\xFC\x27"s);
  ASSERT_TRUE(link->Init());
  ReadFor(pair.caller, 50);
  EXPECT_EQ(said.lines,
            std::vector<std::string>{
                "Caller character set: CP437 (auto: the client named no character set)"});

  WriteAll(pair.caller, "\xFF\xFA\x2A\x02UTF-8\xFF\xF0\xC3\xA9"s);
  EXPECT_EQ(Received(*link, 1), "\x82");
  EXPECT_EQ(said.lines.size(), 1u);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].first, CallerCharset::kUtf8);
  EXPECT_EQ(late[0].second,
            "Caller character set: UTF-8 from the next screen on (auto, late: the client accepted "
            "CHARSET UTF-8)");
  link->Transmit("\xC4");  // the screen being drawn stays as it began
  link->Transmit("\xC4\x1b[2J\x1b[H\xC4");
  link->Flush();
  EXPECT_EQ(ReadFor(pair.caller, 50), "\xC4\xC4\x1b[2J\x1b[H\u2500");

  // A second answer and a request of the client's own change nothing.
  WriteAll(pair.caller, "\xFF\xFA\x2A\x02IBM437\xFF\xF0\xFF\xFA\x2A\x01;IBM437\xFF\xF0\xC3\xA9"s);
  EXPECT_EQ(Received(*link, 1), "\x82");
  link->Transmit("\x1b[2J\xC4");
  link->Flush();
  EXPECT_EQ(ReadFor(pair.caller, 50), "\x1b[2J\u2500");
  EXPECT_EQ(said.lines.size(), 1u);
  EXPECT_EQ(late.size(), 1u);
}

TEST(LinkCharset, AutoWhereNothingCanBeAskedIsCp437AtOnce) {
  SocketPair pair;
  Said said;
  auto link = std::make_unique<StdioLink>(pair.door, pair.door, -1);
  link->SetCharset(CallerCharset::kAuto, said.Say());
  link->Transmit("\xC4");  // the choice is made before the first byte goes out
  link->Flush();
  EXPECT_EQ(ReadFor(pair.caller, 50), "\xC4");
  EXPECT_EQ(said.lines, std::vector<std::string>{
                            "Caller character set: CP437 (auto: this link cannot ask the caller)"});
  EXPECT_EQ(link->Charset(), CallerCharset::kCp437);
}

}  // namespace
}  // namespace plat
