#include "door/drop_choice.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "door/door32_sys.h"
#include "door/door_startup.h"
#include "door/door_state.h"
#include "door/door_sys.h"
#include "door/drop_files.h"
#include "support/door_test_util.h"

namespace door {

namespace {

using door_test::DoorRun;
using door_test::FixtureDir;
using door_test::WriteFile;

void CopyFixture(DoorRun& run, const std::string& file) {
  std::filesystem::path from = FixtureDir() + "/" + file;
  std::filesystem::copy_file(from, run.Drop(from.filename().string()));
}

// DOOR32.SYS and DOOR.SYS as each package writes them, each alone in the drop directory, start
// the door with the caller's state filled as from DORINFO1.DEF. Their names are the real names
// (DORINFO1.DEF carries the alias there), kept as the package spells them when they are in mixed
// case, and their alias is the BBS alias. Security and minutes are those of the DORINFO1.DEF
// beside them, WWIV's seconds counted as minutes, except ENiGMA's DOOR.SYS, which holds 256
// minutes where its other files hold 546. Synchronet's DOOR32.SYS of a console run looks like
// that of any caller on standard I/O: a remote caller. ENiGMA's since 2026-09 call a caller on
// standard I/O local.
TEST(DropFiles, EachPackagesDoor32AndDoorSysFillTheCallersState) {
  struct Case {
    const char* file;
    const char* fullName;
    const char* location;
    int port;
    uint16_t security;
    int16_t minutes;
    const char* alias;
  };
  const std::vector<Case> cases = {
      {"enigma/remote/door32.sys", "John O'Reilly", "", 1, 30, 546, "Ghost"},
      {"enigma/remote/DOOR.SYS", "John O'Reilly", "New York, Ny", 1, 30, 256, "Ghost"},
      {"enigma/sysop/door32.sys", "John O'Reilly", "", 1, 100, 546, "Ghost"},
      {"enigma/sysop/DOOR.SYS", "John O'Reilly", "New York, Ny", 1, 100, 256, "Ghost"},
      {"enigma/remote-stdio-2026-09/door32.sys", "John O'Reilly", "", 0, 30, 546, "Ghost"},
      {"enigma/remote-stdio-2026-09/DOOR.SYS", "John O'Reilly", "New York, Ny", 0, 30, 256,
       "Ghost"},
      {"synchronet/remote/DOOR32.SYS", "John O'reilly", "", 1, 50, 45, "Ghost"},
      {"synchronet/remote/DOOR.SYS", "Ghost", "New York, Ny", 1, 50, 45, "Ghost"},
      {"synchronet/remote-dos/DOOR32.SYS", "John O'reilly", "", 1, 50, 45, "Ghost"},
      {"synchronet/remote-dos/DOOR.SYS", "Ghost", "New York, Ny", 1, 50, 45, "Ghost"},
      {"synchronet/sysop/DOOR32.SYS", "John O'reilly", "", 1, 99, 45, "Ghost"},
      {"synchronet/sysop/DOOR.SYS", "Ghost", "New York, Ny", 1, 99, 45, "Ghost"},
      {"synchronet/local/DOOR32.SYS", "John O'reilly", "", 1, 99, 45, "Ghost"},
      {"synchronet/local/DOOR.SYS", "Ghost", "New York, Ny", 0, 99, 45, "Ghost"},
      {"wwiv/remote/door32.sys", "John O'reilly", "", 1, 100, 44, "GHOST"},
      {"wwiv/remote/door.sys", "John O'reilly", "New York, Ny", 1, 100, 44, "GHOST"},
      {"wwiv/local/door32.sys", "John O'reilly", "", 0, 255, 60, "GHOST"},
      {"wwiv/local/door.sys", "John O'reilly", "New York, Ny", 0, 255, 60, "GHOST"},
      {"mystic/remote/door32.sys", "John O'Reilly", "", 1, 100, 45, "Ghost"},
      {"mystic/remote/DOOR.SYS", "John O'Reilly", "New York, Ny", 1, 100, 45, "Ghost"},
      {"mystic/local/door32.sys", "John O'Reilly", "", 0, 255, 45, "Ghost"},
      {"mystic/local/DOOR.SYS", "John O'Reilly", "New York, Ny", 0, 255, 45, "Ghost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DoorRun run;
    CopyFixture(run, c.file);
    run.QuitAtTheMenu(c.port == 0);
    EXPECT_EQ(run.Run(true, false), 0) << run.Report() << run.Screen();
    const DoorStateRecord& d = DoorState;
    EXPECT_EQ(d.FullName, c.fullName);
    EXPECT_EQ(d.Location, c.location);
    EXPECT_EQ(d.PortNumber, c.port);
    EXPECT_EQ(d.SecurityLevel, c.security);
    EXPECT_EQ(d.MinutesLeft, c.minutes);
    EXPECT_TRUE(d.HaveExitInfo);
    EXPECT_EQ(d.BbsAlias, c.alias);
    EXPECT_EQ(d.BbsName, "Noname BBS");  // the configuration's, never DOOR32.SYS line 4
    EXPECT_NE(run.Log().find(": " + std::string(c.fullName) + " exited Brimlet\r\n"),
              std::string::npos)
        << run.Log();
  }
}

// DORINFO1.DEF first, then DOOR32.SYS, then DOOR.SYS; a file named on the command line is read
// whatever else is there, by its name or else by its lines.
TEST(DropFiles, TheDropFileIsChosenInOrderOrAsNamed) {
  const std::string wwiv = FixtureDir() + "/wwiv/remote/";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // fixture -> name in the drop dir
    std::string named;                                       // the /D: file, or the directory
    DropFormat format;
    std::string path;  // the file chosen, in the drop directory
  };
  const std::vector<Case> cases = {
      {"all three",
       {{"dorinfo1.def", "dorinfo1.def"}, {"door32.sys", "door32.sys"}, {"door.sys", "door.sys"}},
       "",
       DropFormat::kDorinfo,
       "Dorinfo1.Def"},
      {"no DORINFO",
       {{"door32.sys", "door32.sys"}, {"door.sys", "door.sys"}},
       "",
       DropFormat::kDoor32,
       "DOOR32.SYS"},
      {"DOOR.SYS alone", {{"door.sys", "Door.Sys"}}, "", DropFormat::kDoorSys, "DOOR.SYS"},
      {"DOOR.SYS named beside DORINFO",
       {{"dorinfo1.def", "dorinfo1.def"}, {"door.sys", "door.sys"}},
       "door.sys",
       DropFormat::kDoorSys,
       "DOOR.SYS"},
      {"a DOOR32.SYS of another name",
       {{"door32.sys", "node1.drop"}},
       "node1.drop",
       DropFormat::kDoor32,
       "NODE1.DROP"},
      {"a DOOR.SYS of another name",
       {{"door.sys", "caller.txt"}},
       "caller.txt",
       DropFormat::kDoorSys,
       "CALLER.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRun run;
    for (const auto& [from, to] : c.files) std::filesystem::copy_file(wwiv + from, run.Drop(to));
    std::string dropDir = run.home() + "/drop/";
    CallerChoice choice = ChooseCaller({"/D:" + dropDir + c.named}, std::nullopt);
    std::string upperDir = dropDir;
    for (char& ch : upperDir) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(choice.dropDir, upperDir);
    EXPECT_EQ(choice.file.path, upperDir + c.path);
    ASSERT_TRUE(choice.file.format.has_value());
    EXPECT_EQ(*choice.file.format, c.format);
    EXPECT_TRUE(choice.refusal.empty()) << choice.refusal.front();
  }
}

// The caller is on the socket the drop file names only when it is a connected socket of this
// process; anything else leaves the caller on standard input and output, and the sysop's --link
// always wins.
TEST(DropFiles, TheCallersLinkIsTheDropFilesSocketOnlyWhenItIsOne) {
  int pair[2], pipeEnds[2], listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
  int closed = dup(pipeEnds[0]);
  close(closed);
  plat::LinkSpec given;
  given.kind = plat::LinkKind::kTcp;
  struct Case {
    const char* name;
    std::optional<int> handle;
    std::optional<plat::LinkSpec> given;
    plat::LinkKind kind;
    const char* note;  // what the sysop is told of the handle named; "" for nothing
  };
  const std::string notOpen = "Descriptor " + std::to_string(closed) + " is not open";
  const std::vector<Case> cases = {
      {"a connected socket", pair[1], std::nullopt, plat::LinkKind::kTelnet, ""},
      {"no handle", std::nullopt, std::nullopt, plat::LinkKind::kStdio, ""},
      {"a pipe", pipeEnds[0], std::nullopt, plat::LinkKind::kStdio, "is not a socket"},
      {"a socket not connected", listener, std::nullopt, plat::LinkKind::kStdio,
       "is a socket that is not connected"},
      {"a descriptor not open", closed, std::nullopt, plat::LinkKind::kStdio, notOpen.c_str()},
      // Standard input, where the caller is served anyway.
      {"handle 0", 0, std::nullopt, plat::LinkKind::kStdio, ""},
      {"the sysop's link", pair[1], given, plat::LinkKind::kTcp, ""},
      {"the sysop's link and no socket", closed, given, plat::LinkKind::kTcp, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DropFields fields;
    fields.PortLine = "COM1";
    fields.SocketHandle = c.handle;
    CallerLink link = ChooseCallerLink(fields, c.given);
    EXPECT_FALSE(link.local);
    EXPECT_FALSE(link.localInFile);
    EXPECT_EQ(link.served.kind, c.kind);
    if (*c.note) {
      EXPECT_NE(link.socketNote.find("names the socket " + std::to_string(*c.handle) + ", "),
                std::string::npos)
          << link.socketNote;
      EXPECT_NE(link.socketNote.find(c.note), std::string::npos) << link.socketNote;
      EXPECT_NE(link.socketNote.find("served on standard input and output instead"),
                std::string::npos)
          << link.socketNote;
    } else {
      EXPECT_EQ(link.socketNote, "");
    }
    bool fromDropFile = c.kind == plat::LinkKind::kTelnet;
    EXPECT_EQ(link.fromDropFile, fromDropFile);
    EXPECT_EQ(link.served.negotiated, fromDropFile);
    if (fromDropFile) {
      EXPECT_EQ(link.served.fd, pair[1]);
    }
  }
  // A caller the drop file puts at the console stays there, unless the sysop names a link:
  // then the caller is a remote caller on it.
  DropFields console;
  console.PortLine = "COM0";
  console.SocketHandle = closed;
  CallerLink atConsole = ChooseCallerLink(console, std::nullopt);
  EXPECT_TRUE(atConsole.local);
  EXPECT_EQ(atConsole.socketNote, "");
  CallerLink onGiven = ChooseCallerLink(console, given);
  EXPECT_FALSE(onGiven.local);
  EXPECT_TRUE(onGiven.localInFile);
  EXPECT_EQ(onGiven.served.kind, plat::LinkKind::kTcp);
  for (int fd : {pair[0], pair[1], pipeEnds[0], pipeEnds[1], listener}) close(fd);
}

// A name that DOOR32.SYS or DOOR.SYS hands over in mixed case is the caller's own spelling and
// is kept; one in a single case, and every DORINFO1.DEF name, is normalised.
TEST(DropFiles, MixedCaseNamesAreKeptExceptFromDorinfo) {
  struct Case {
    const char* fixture;  // Mystic's, whose files hold "John O'Reilly" (DORINFO1.DEF: "Ghost")
    const char* names;    // the name lines as written in its place
    const char* fullName;
  };
  const std::vector<Case> cases = {
      {"door32.sys", "John O'Reilly\n", "John O'Reilly"},
      {"door32.sys", "JOHN O'REILLY\n", "John O'reilly"},
      {"door32.sys", "john mcdonald\n", "John Mcdonald"},
      {"door32.sys", "Anne-Marie DuBois\n", "Anne-Marie DuBois"},
      {"DOOR.SYS", "John McDonald\n", "John McDonald"},
      {"DOOR.SYS", "GHOST\n", "Ghost"},
      {"DORINFO1.DEF", "John\nO'Reilly\n", "John O'reilly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + ": " + c.names);
    DoorRun run;
    std::string text = FileBytes(FixtureDir() + "/mystic/remote/" + c.fixture);
    const std::string stored =
        std::string(c.fixture) == "DORINFO1.DEF" ? "Ghost\n\n" : "John O'Reilly\n";
    text.replace(text.find(stored), stored.size(), c.names);
    WriteFile(run.Drop(c.fixture), text);
    CallerChoice choice = ChooseCaller(run.args(), std::nullopt);
    ASSERT_TRUE(choice.refusal.empty()) << choice.refusal.front();
    TakeCaller(choice.fields);
    EXPECT_EQ(DoorState.FullName, c.fullName);
  }
}

// A caller the drop file calls local is served on the sysop's --link, start to end: ENiGMA's
// files for a caller on the door's standard I/O, run with --link=stdio.
TEST(DropFiles, AnExplicitLinkServesACallerTheDropFileCallsLocal) {
  for (const char* file : {"DORINFO1.DEF", "door32.sys", "DOOR.SYS"}) {
    SCOPED_TRACE(file);
    DoorRun run;
    CopyFixture(run, std::string("enigma/remote-stdio-2026-09/") + file);
    run.linkOption() = plat::LinkSpec{};
    run.QuitAtTheMenu(false);
    EXPECT_EQ(run.Run(true, false), 0) << run.Report() << run.Screen();
    EXPECT_EQ(DoorState.PortNumber, 1);
    EXPECT_NE(door_test::WithoutAnsi(run.caller().Sent()).find("Thank You For Using"),
              std::string::npos);
  }
}

// A socket the drop file names and the door did not inherit: the sysop reads which, and what the
// door does instead, on the local screen and in the log; the caller is served all the same.
TEST(DropFiles, ASocketThatIsNotThereIsSaidOnTheScreenAndInTheLog) {
  DoorRun run;
  std::string file = FileBytes(FixtureDir() + "/mystic/remote/door32.sys");
  WriteFile(run.Drop("door32.sys"), "2\n987654\n" + file.substr(file.find("38400")));
  run.QuitAtTheMenu(false);
  EXPECT_EQ(run.Run(true, false), 0) << run.Report();
  const std::string note =
      "The drop file names the socket 987654, which is not an open connected socket of the door "
      "(Descriptor 987654 is not open); the caller is served on standard input and output instead";
  EXPECT_NE(run.Lines().find("\xFA " + note + " \xFA"), std::string::npos) << run.Lines();
  EXPECT_NE(run.Log().find(": " + note + "\r\n"), std::string::npos) << run.Log();
  EXPECT_NE(run.Log().find(" exited Brimlet\r\n"), std::string::npos) << run.Log();
}

// The first and last name of a DOOR32.SYS real name, whatever blanks surround it.
TEST(DropFiles, ARealNameSplitsAtItsFirstBlank) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"John O'Reilly", "John", "O'Reilly"},
      {"Mary Ann Smith", "Mary", "Ann Smith"},
      {"  Ghost  ", "Ghost", ""},
      {"", "", ""},
      {std::string(70, 'a') + " " + std::string(70, 'b'), std::string(60, 'a'),
       std::string(60, 'b')},
  };
  for (const auto& [name, first, last] : cases) {
    std::string f, l;
    SplitRealName(name, f, l);
    EXPECT_EQ(f, first) << name;
    EXPECT_EQ(l, last) << name;
  }
}

}  // namespace

// The node a call runs on, for the sysop's watch socket: DOOR32.SYS line 11, DOOR.SYS line 4,
// the x of DORINFOx.DEF; none where the line holds no number.
TEST(DropFiles, EachDropFileNamesItsNode) {
  struct Case {
    const char* fixture;  // the package's file, with line `line` replaced by `text`
    const char* name;
    int line;
    const char* text;
    std::optional<int> node;
  };
  const std::vector<Case> cases = {
      {"mystic/remote/door32.sys", "DOOR32.SYS", 11, "7", 7},
      {"mystic/remote/door32.sys", "DOOR32.SYS", 11, "node", std::nullopt},
      {"mystic/remote/DOOR.SYS", "DOOR.SYS", 4, "12", 12},
      {"mystic/remote/DOOR.SYS", "DOOR.SYS", 4, "0", std::nullopt},
      {"mystic/remote/DORINFO1.DEF", "DORINFO1.DEF", 0, "", 1},
      {"mystic/remote/DORINFO1.DEF", "DORINFO3.DEF", 0, "", 3},
      {"mystic/remote/DORINFO1.DEF", "dorinfob.def", 0, "", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.text);
    DoorRun run;
    std::string text = FileBytes(FixtureDir() + "/" + c.fixture), out;
    std::size_t from = 0;
    for (int line = 1; from < text.size(); ++line) {
      std::size_t end = text.find('\n', from);
      end = end == std::string::npos ? text.size() : end + 1;
      out += line == c.line ? std::string(c.text) + "\r\n" : text.substr(from, end - from);
      from = end;
    }
    const std::string path = run.Drop(c.name);
    WriteFile(path, out);
    std::optional<DropFields> fields = c.line == 11  ? ReadDoor32(path)
                                       : c.line == 4 ? ReadDoorSys(path)
                                                     : ReadDorinfo(path);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Node, c.node);
  }
}

}  // namespace door
