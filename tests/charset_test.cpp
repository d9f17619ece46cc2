// Callers on UTF-8 terminals: a telnet client that agrees to UTF-8 with the door's listener,
// a caller on standard input and output that the sysop says is UTF-8, and one board entry that
// translates the output itself serving a UTF-8 and a CP437 terminal. Both type "café ☺"
// into the editor; the note database keeps the code page 437 bytes, as for every other reader.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "formats/note_record.h"
#include "support/door_prompts.h"
#include "support/door_session.h"

using formats::ConfigRecord;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

using namespace std::string_literals;

const std::string kLogoBlock = "\u2588";  // the title's logo is drawn in full blocks (DBh)

DoorStart Via(const std::string& link, std::map<int, int> fds, const std::string& charset) {
  DoorStart start;
  start.link = link;
  start.fds = std::move(fds);
  start.extraArgs = {"--charset=" + charset};
  return start;
}

// The note the door stored last.
NoteRecord LastNote(const DoorHome& home) {
  std::string db = home.Read("BRIMLET.DAT");
  NoteBytes bytes{};
  if (db.size() >= bytes.size())
    std::copy(db.end() - bytes.size(), db.end(), reinterpret_cast<char*>(bytes.data()));
  return NoteRecord::FromBytes(bytes);
}

// The port a door listening on port 0 names on its local screen (standard error here).
int ListenPort(DoorProcess& door) {
  const std::string waiting = "Waiting for a telnet caller on 127.0.0.1:";
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (std::chrono::steady_clock::now() < until) {
    const std::string& err = door.Err();
    std::size_t at = err.find(waiting);
    if (at != std::string::npos &&
        err.find_first_not_of("0123456789", at + waiting.size()) != std::string::npos)
      return std::atoi(err.c_str() + at + waiting.size());
    usleep(10000);
  }
  return 0;
}

// Connects to the door's listener as a telnet client that agrees to CHARSET and refuses TTYPE and
// NEW-ENVIRON, once the door's offers have come; the descriptor, or -1.
int AnswerTheListener(DoorProcess& door, std::unique_ptr<CallerChannel>& caller) {
  int port = ListenPort(door);
  if (port <= 0) return -1;
  int fd = ConnectLoopback(port, kPatienceMs);
  if (fd < 0) return -1;
  caller = std::make_unique<CallerChannel>(fd, fd);
  if (!caller->WaitForBytes("\xFF\xFB\x2A\xFF\xFD\x18\xFF\xFD\x27"s)) return -1;
  caller->Send("\xFF\xFD\x01\xFF\xFD\x03\xFF\xFD\x2A\xFF\xFC\x18\xFF\xFC\x27"s);
  return fd;
}

// From the menu: a note of the lines typed as given, saved without an alias.
void WriteNote(CallerChannel& caller, const std::vector<std::string>& typed) {
  caller.Send("E");
  ASSERT_TRUE(caller.WaitFor(kFirstLinePrompt)) << caller.Plain();
  for (const std::string& bytes : typed) {
    caller.Send(bytes);
    usleep(20000);  // a read each, so that a character may come cut in two
  }
  ASSERT_TRUE(caller.WaitFor(kSavePrompt)) << caller.Plain();
  caller.Send("Y");
  ASSERT_TRUE(caller.WaitFor(kAliasPrompt)) << caller.Plain();
  caller.Send("n");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.Plain();
}

TEST(Utf8Callers, TelnetClientAgreesToUtf8AndTypesCafe) {
  DoorHome home;
  home.EditConfig([](ConfigRecord& c) { c.CtrlCodesAllowed = 1; });  // ☺ is 01h
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, Via("listen:127.0.0.1:0", {}, "auto")));
  std::unique_ptr<CallerChannel> line;
  int fd = AnswerTheListener(door, line);
  ASSERT_GE(fd, 0) << door.Err();
  CallerChannel& caller = *line;
  ASSERT_TRUE(caller.WaitForBytes("\xFF\xFA\x2A\x01;UTF-8;IBM437;CP437\xFF\xF0"s));
  caller.Send("\xFF\xFA\x2A\x02UTF-8\xFF\xF0"s);

  ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
  EXPECT_NE(caller.All().find(kLogoBlock), std::string::npos);
  EXPECT_EQ(caller.All().find('\xDB'), std::string::npos);  // no byte of the code page
  caller.Send("\r\n");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt));
  WriteNote(caller, {"caf\xC3", "\xA9 \xE2\x98", "\xBA\r", "\r"});
  caller.Send("Q");
  EXPECT_TRUE(caller.WaitFor(kFarewell));
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  close(fd);

  EXPECT_EQ(LastNote(home).NoteLines[0], "caf\x82 \x01");
  EXPECT_NE(home.Read("NEWS.asc").find("caf\x82 \x01"), std::string::npos);
  EXPECT_NE(door.Err().find("Caller character set: UTF-8 (auto: the client accepted CHARSET "
                            "UTF-8)"),
            std::string::npos)
      << door.Err();
  EXPECT_EQ(home.Log().find("UTF"), std::string::npos);  // the log says what it always said
}

// A client that accepts UTF-8 only after the first second is served CP437 until the next clear
// screen and UTF-8 from it on; the sysop of a headless door reads the change on standard error,
// where the start-up lines went, since the screen it happened on had left them long before.
TEST(Utf8Callers, ALateAcceptanceReachesAHeadlessSysopOnStandardError) {
  DoorHome home;
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, Via("listen:127.0.0.1:0", {}, "auto")));
  std::unique_ptr<CallerChannel> line;
  int fd = AnswerTheListener(door, line);
  ASSERT_GE(fd, 0) << door.Err();
  CallerChannel& caller = *line;
  ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
  EXPECT_NE(caller.All().find('\xDB'), std::string::npos);  // the title is CP437
  caller.Send("\xFF\xFA\x2A\x02UTF-8\xFF\xF0\r\n"s);
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.Plain();
  caller.Send("Q");
  EXPECT_TRUE(caller.WaitFor(kFarewell));
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();
  const std::string all = caller.All();
  close(fd);

  const std::size_t menu = all.find("\x1b[2J", all.find('\xDB'));
  ASSERT_NE(menu, std::string::npos);
  EXPECT_NE(all.find("\u2500", menu), std::string::npos);  // the menu's border, in UTF-8
  EXPECT_EQ(all.find('\xC4', menu), std::string::npos);    // and not in CP437
  EXPECT_NE(door.Err().find("Caller character set: CP437 (auto: the client named no character "
                            "set)"),
            std::string::npos)
      << door.Err();
  EXPECT_NE(door.Err().find("\u00b7 Caller character set: UTF-8 from the next screen on (auto, "
                            "late: the client accepted CHARSET UTF-8) \u00b7\n"),
            std::string::npos)
      << door.Err();
}

// What CP437 lacks and what is not UTF-8 reaches neither the note nor the screen; the editor
// counts one column per character, so a line of 75 é wraps after 71 of them.
TEST(Utf8Callers, Utf8CallerOnStdioKeepsTheEditorInStep) {
  DoorHome home;
  home.EditConfig([](ConfigRecord& c) { c.CtrlCodesAllowed = 1; });
  int toDoor[2], fromDoor[2];
  ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
  DoorProcess door;
  ASSERT_TRUE(door.Start(home, Via("stdio", {{0, toDoor[0]}, {1, fromDoor[1]}}, "utf8")));
  close(toDoor[0]);
  close(fromDoor[1]);
  CallerChannel caller(fromDoor[0], toDoor[1]);
  ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
  EXPECT_NE(caller.All().find(kLogoBlock), std::string::npos);
  caller.Send("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt));

  std::string wide;
  for (int i = 0; i < 75; ++i) wide += "\u00E9";
  WriteNote(caller, {"caf\xC3", "\xA9 \xE2\x98\xBA\r", "x\u20AC\x80y\x7Fz\r", wide + "\r", "\r"});
  caller.Send("Q");
  EXPECT_TRUE(caller.WaitFor(kFarewell));
  EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();

  NoteRecord note = LastNote(home);
  EXPECT_EQ(note.NoteLines[0], "caf\x82 \x01");
  EXPECT_EQ(note.NoteLines[1], "xz");
  EXPECT_EQ(note.NoteLines[2], std::string(71, '\x82'));
  EXPECT_EQ(note.NoteLines[3], std::string(4, '\x82'));
  EXPECT_EQ(note.LineCount, 4);
  // The echo: the euro sign and the stray byte left nothing to erase.
  EXPECT_NE(caller.All().find("xy\b \bz"), std::string::npos);
  EXPECT_NE(door.Err().find("Caller character set: UTF-8"), std::string::npos) << door.Err();
  close(fromDoor[0]);
  close(toDoor[1]);
}

// One board entry, --charset=board, serves both kinds of terminal: each sees the door's own bytes
// (the board translates them for a UTF-8 terminal), and each one's "Café crème ½" and "Straße" is
// stored alike; the euro sign, which CP437 lacks, is answered with a bell.
TEST(Utf8Callers, BoardEntryTakesUtf8AndCp437TerminalsTyping) {
  const struct {
    const char* terminal;
    std::vector<std::string> typed;
  } callers[] = {
      {"UTF-8", {"Caf\u00E9 cr\u00E8me \u00BD\r", "Stra\u00DFe x\u20ACy\r", "\r"}},
      {"CP437", {"Caf\x82 cr\x8Ame \xAB\r", "Stra\xE1", "e xy\r", "\r"}},
  };
  for (const auto& c : callers) {
    SCOPED_TRACE(c.terminal);
    DoorHome home;
    int toDoor[2], fromDoor[2];
    ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
    DoorProcess door;
    ASSERT_TRUE(door.Start(home, Via("stdio", {{0, toDoor[0]}, {1, fromDoor[1]}}, "board")));
    close(toDoor[0]);
    close(fromDoor[1]);
    CallerChannel caller(fromDoor[0], toDoor[1]);
    ASSERT_TRUE(caller.WaitFor(kTitlePrompt)) << door.Err();
    EXPECT_NE(caller.All().find('\xDB'), std::string::npos);  // the logo in the code page's bytes
    caller.Send("\r");
    ASSERT_TRUE(caller.WaitFor(kMenuPrompt));
    WriteNote(caller, c.typed);
    caller.Send("Q");
    EXPECT_TRUE(caller.WaitFor(kFarewell));
    EXPECT_EQ(door.Wait(kPatienceMs), 0) << door.Err();

    NoteRecord note = LastNote(home);
    EXPECT_EQ(note.NoteLines[0], "Caf\x82 cr\x8Ame \xAB");
    EXPECT_EQ(note.NoteLines[1],
              "Stra\xE1"
              "e xy");
    EXPECT_EQ(caller.All().find('\a') != std::string::npos, std::string(c.terminal) == "UTF-8");
    EXPECT_NE(door.Err().find("Caller character set: board"), std::string::npos) << door.Err();
    close(fromDoor[0]);
    close(toDoor[1]);
  }
}

}  // namespace
