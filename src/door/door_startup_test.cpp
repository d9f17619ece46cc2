#include "door/door_startup.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "common/string_utils.h"
#include "door/door_state.h"
#include "driver/driver_state.h"
#include "platform/dos/dos_file.h"
#include "support/door_test_util.h"

namespace door {

using driver::DriverState;
using driver::EmuAnsi;

using common::UpperCase;

namespace {

using door_test::DoorRun;
using door_test::WriteFile;

// Every refusal ends the door with exit code 0 and its lines on the sysop's screen. Before the
// door knows who the caller is, the caller is sent nothing; a refusal for who the caller is
// reaches the caller too, as plain text.
struct Refusal {
  const char* name;
  void (*setUp)(DoorRun&);
  std::vector<std::string> lines;  // "{home}" and "{drop}" stand for the directories
  bool configWritten = true;
  bool dorinfoWritten = true;
  const char* told = "";  // what the caller is sent
};

const char kToldNoAnsi[] = "Sorry, Brimlet can only be accessed by ANSi Users\r\n";

// The cast matters for bytes above 127: std::toupper is undefined for a negative char. The result
// matches the directories in DoorState, which are kept in capitals.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(DoorStartup, EachRefusalShowsItsLinesAndEndsWithExitCodeZero) {
  const std::vector<Refusal> cases = {
      {"no configuration",
       [](DoorRun&) {},
       {"\xFA Configuration File not found! Refer to Documentation \xFA", "\xFA Path: {home}"},
       false},
      {"configuration of the older size",
       [](DoorRun& r) { WriteFile(r.Home("Brimlet.Cfg"), std::string(435, 'x')); },
       {"\xFA Version Conflict - Brimlet.Cfg is not compatible with Brimlet v0.60 \xFA",
        "\xFA You must run BrimConv.EXE if you are upgrading from v0.50. \xFA"},
       false},
      {"no drop file",
       [](DoorRun&) {},
       {"\xFA {drop}Dorinfo1.Def file can't be found \xFA"},
       true,
       false},
      {"drop file of 9 lines",
       [](DoorRun& r) { WriteFile(r.Drop("DORINFO1.DEF"), "A\nB\nC\nCOM1\n0\n0\nX\nY\nZ\n"); },
       {"{drop}Dorinfo1.Def is incomplete \xFA",
        "\xFA It holds 9 lines; the door needs all 12 \xFA"},
       true,
       false},
      {"DOOR32.SYS of 5 lines",
       [](DoorRun& r) { WriteFile(r.Drop("door32.sys"), "2\r\n-1\r\n38400\r\nBBS\r\n2\r\n"); },
       {"{drop}DOOR32.SYS is incomplete \xFA", "\xFA It holds 5 lines; the door needs all 11 \xFA"},
       true,
       false},
      {"DOOR.SYS of 19 lines",
       [](DoorRun& r) { WriteFile(r.Drop("DOOR.SYS"), "COM1:\n" + std::string(18, '\n')); },
       {"{drop}DOOR.SYS is incomplete \xFA",
        "\xFA It holds 19 lines; the door needs the first 20 \xFA"},
       true,
       false},
      {"a file of no drop-file format",
       [](DoorRun& r) {
         WriteFile(r.Drop("CHAIN.TXT"), "GHOST\r\n2\r\nJohn O'Reilly\r\n");
         r.args() = {"/D:" + r.Drop("chain.txt")};
       },
       {"\xFA {drop}CHAIN.TXT is not a drop file the door reads (DORINFO1.DEF, DOOR32.SYS, "
        "DOOR.SYS or BBSDEV.DRP) \xFA"},
       true,
       false},
      {"DOOR32.SYS caller without ANSI",
       [](DoorRun& r) {
         std::string file = FileBytes(door_test::FixtureDir() + "/mystic/remote/door32.sys");
         WriteFile(r.Drop("door32.sys"), file.replace(file.rfind("1\n1\n"), 4, "0\n1\n"));
       },
       {"\xFA Sorry, Brimlet can only be accessed by ANSi Users \xFA"},
       true,
       false,
       kToldNoAnsi},
      {"DOOR.SYS caller without graphics",
       [](DoorRun& r) {
         std::string file = FileBytes(door_test::FixtureDir() + "/wwiv/remote/door.sys");
         WriteFile(r.Drop("door.sys"), file.replace(file.find("\nGR\n"), 4, "\nNG\n"));
       },
       {"\xFA Sorry, Brimlet can only be accessed by ANSi Users \xFA"},
       true,
       false,
       kToldNoAnsi},
      {"locked-users file of the wrong size",
       [](DoorRun& r) { WriteFile(r.Home("NoNote.Cfg"), std::string(7750, '\0')); },
       {"\xFA The file NoNote.CFG has an invalid file size.",
        "\xFA It is either corrupt, or in an invalid format."}},
      {"caller without ANSI",
       [](DoorRun& r) { r.dorinfo().graphics = "0"; },
       {"\xFA Sorry, Brimlet can only be accessed by ANSi Users \xFA"},
       true,
       true,
       kToldNoAnsi},
      {"local caller without ANSI",
       [](DoorRun& r) {
         r.dorinfo().graphics = "0";
         r.dorinfo().port = "COM0";
       },
       {"\xFA Sorry, Brimlet can only be accessed by ANSi Users \xFA"}},
      {"database not whole records",
       [](DoorRun& r) {
         r.config().DatabaseFile = "notes.dat";
         WriteFile(r.Home("notes.dat"), std::string(4110, '\0'));
       },
       {"\xFA NOTES.DAT is corrupt or invalid \xFA",
        "\xFA Please delete it so that Brimlet can function properly \xFA"}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRun run;
    c.setUp(run);
    EXPECT_EQ(run.Run(c.configWritten, c.dorinfoWritten), 0) << run.Report();
    // The lines as written: a long path runs past the screen's 80 columns.
    const std::string& written = run.Lines();
    for (std::string line : c.lines) {
      std::string home = Upper(run.home()) + "/", drop = Upper(run.home()) + "/DROP/";
      if (auto at = line.find("{home}"); at != std::string::npos) line.replace(at, 6, home);
      if (auto at = line.find("{drop}"); at != std::string::npos) line.replace(at, 6, drop);
      EXPECT_NE(written.find(line), std::string::npos) << "missing: " << line << "\n" << written;
    }
    EXPECT_EQ(run.caller().Sent(), c.told);
  }
}

TEST(DoorStartup, NoConfigurationWithoutHomeDirectoryShowsNoPath) {
  DoorRun run;
  // With neither QUVEL nor --home the home directory is empty, and CheckConfigFile then leaves out
  // its Path line.
  run.pc().dos().SetEnv("QUVEL", std::nullopt);
  EXPECT_EQ(run.Run(false), 0);
  EXPECT_NE(run.Screen().find("Configuration File not found!"), std::string::npos);
  EXPECT_EQ(run.Screen().find("Path:"), std::string::npos);
}

// --home names the home directory as QUVEL does, and wins over it.
TEST(DoorStartup, TheHomeOptionTakesThePlaceOfQuvel) {
  DoorRun run;
  // Nothing creates this directory, so if QUVEL won, the door would find no configuration there
  // and never write the log line expected below.
  run.pc().dos().SetEnv("QUVEL", run.Home("elsewhere"));
  run.homeOption() = run.home();
  run.caller().DropCarrierWhen("Enter");
  run.Run();
  EXPECT_EQ(DoorState.HomeDir, Upper(run.home()) + "/");
  EXPECT_NE(run.Log().find(": John Doe ran Brimlet\r\n"), std::string::npos);
}

TEST(DoorStartup, CallerWithoutAnsiLeavesTheRanLine) {
  DoorRun run;
  // This refusal comes from CheckCallerAndDatabase, which runs after StartLog; a refusal in an
  // earlier step would leave no such line.
  run.dorinfo().graphics = "0";
  EXPECT_EQ(run.Run(), 0);
  EXPECT_NE(run.Log().find(": John Doe ran Brimlet\r\n"), std::string::npos) << run.Log();
}

// The note database is written by every save: one that cannot be written stops the door before
// the caller types a note for nothing.
TEST(DoorStartup, AReadOnlyNoteDatabaseIsTheRunTimeErrorNamingIt) {
  DoorRun run;
  // An empty file holds no broken record, so the size cannot be what stops the door; only the
  // injected read-only fault can.
  door_test::WriteFile(run.Home("BRIMLET.DAT"), "");
  run.pc().dos().InjectDiskFault({.nameStart = "BRIMLET.DAT", .readOnly = true});
  // This reply would take the caller past the title screen if the door got that far. The last
  // check shows that the prompt was never sent.
  run.caller().When("Enter", "\r");
  EXPECT_EQ(run.Run(), 5);
  EXPECT_EQ(run.Report(),
            "Runtime error 005: File access denied (" + UpperCase(run.home()) + "/BRIMLET.DAT)");
  EXPECT_EQ(run.caller().Sent().find("Enter"), std::string::npos) << "the caller saw the door";
}

// A file another program keeps locked (a backup, a node stopped in its save) holds the start-up
// for at most 30 s: then one line names it as the file system spells it, on the local screen and
// to the caller, and the door ends with the lock violation's number.
TEST(DoorStartup, AFileLockedElsewhereEndsTheStartUpWithALineNamingIt) {
  for (const char* file : {"Brimlet.log", "BRIMLET.DAT"}) {
    SCOPED_TRACE(file);
    DoorRun run;
    run.pc().SetInstantLockWaits(true);
    door_test::WriteFile(run.Home(file), "");
    plat::DosFile other(run.pc().dos(), run.Home(file), plat::DosFile::Mode::kReadWrite);
    ASSERT_TRUE(other.TryLockWhole(plat::DosFile::Lock::kExclusive));
    const int64_t start = run.pc().clock().MonotonicMs();
    EXPECT_EQ(run.Run(), 33);
    EXPECT_LT(run.pc().clock().MonotonicMs() - start, 35000);
    const std::string line =
        run.home() + "/" + file + " is locked by another program: try again later";
    EXPECT_NE(run.Lines().find(line), std::string::npos) << run.Lines();
    EXPECT_NE(run.caller().Sent().find(line), std::string::npos) << run.caller().Sent();
  }
}

// Lines 10 and 11 are read as numbers straight from the file: a line that starts with a number
// gives it, whatever follows; any other line is the run-time error of a bad number.
TEST(DoorStartup, GraphicsAndSecurityLinesMustStartWithANumber) {
  struct Case {
    std::string graphics, security;
    int exitCode;
    // Compared only in the rows that end with 0; in the 106 rows it is a filler.
    uint16_t securityLevel;
  };
  const std::vector<Case> cases = {
      {"1", "high", 106, 0},   {"1", "", 106, 0},
      {"ANSI", "100", 106, 0}, {"1 ANSI", " 100 (sysop)", 0, 100},
      {"1", "+250", 0, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graphics + " / " + c.security);
    DoorRun run;
    run.dorinfo().graphics = c.graphics;
    run.dorinfo().security = c.security;
    // Needed by the rows that start the door. The 106 rows end while the drop file is read, before
    // there is a prompt to hang up at.
    run.caller().DropCarrierWhen("Enter");
    EXPECT_EQ(run.Run(), c.exitCode) << run.Report();
    if (c.exitCode == 106) {
      EXPECT_NE(run.Report().find("Runtime error 106: Invalid numeric format"), std::string::npos)
          << run.Report();
    } else {
      // "1 ANSI" gives 1, " 100 (sysop)" gives 100 past its leading blank, and "+250" gives 250
      // with its sign accepted.
      EXPECT_EQ(DoorState.GraphicsMode, 1);
      EXPECT_EQ(DoorState.SecurityLevel, c.securityLevel);
    }
  }
}

// The caller's data as the drop file gives it, normalised and cut where the door keeps it.
TEST(DoorStartup, FillsTheDoorAndDriverStateFromTheDropFile) {
  DoorRun run;
  // Normalising lowers every letter but the first of a word, and an apostrophe starts no new word:
  // this becomes "O'reilly", and the last name "Mcdonald".
  run.dorinfo().first = "o'REILLY";
  run.dorinfo().last = "McDONALD";
  run.dorinfo().location = "NEW YORK, NY";
  run.dorinfo().port = "COM2";
  // Neither 0 nor 1: CheckCallerAndDatabase folds it to 1, which is the mode the driver is opened
  // with.
  run.dorinfo().graphics = "2";
  run.dorinfo().minutes = "  30";
  // The extension makes the door fall back to its own name, hence the "Brimlet" expected as
  // BulletinBase.
  run.config().BulletinFile = "NEWS.TXT";
  run.caller().DropCarrierWhen("Enter");
  run.Run();
  const DoorStateRecord& d = DoorState;
  EXPECT_EQ(d.FullName, "O'reilly Mcdonald");
  EXPECT_EQ(d.Location, "New York, Ny");
  EXPECT_EQ(d.PortNumber, 2);
  EXPECT_EQ(d.ConnectRate, 38400);
  EXPECT_EQ(d.GraphicsMode, 1);
  EXPECT_EQ(d.SecurityLevel, 100);
  EXPECT_EQ(d.MinutesLeft, 30);
  EXPECT_EQ(d.BulletinBase, "Brimlet");
  EXPECT_EQ(d.BbsName, "Noname BBS");
  EXPECT_EQ(DriverState.CallerName, "O'reilly Mcdonald");
  EXPECT_EQ(DriverState.CallerLocation, "New York, Ny");
  EXPECT_EQ(DriverState.BoardSysop, "System Operator");
  EXPECT_EQ(DriverState.InactivitySeconds, 600);
  EXPECT_FALSE(DriverState.CountTime);
  EXPECT_EQ(DriverState.Emulation, EmuAnsi);
}

// A name or place holding escape sequences (a window title, the clipboard) would reach every
// later caller through the bulletin and the sysop through the log: its control bytes are dropped.
TEST(DoorStartup, ControlBytesInTheCallersNamesAreDropped) {
  DoorRun run;
  // Two literals, because \x07 followed directly by E would be read as one longer hex escape. Only
  // the control bytes are dropped and the printable rest of the sequence stays, so "]0;xEVE"
  // remains and is normalised to "]0;xeve".
  run.dorinfo().first =
      "\x1b]0;x\x07"
      "EVE";
  // DEL (7F) counts as a control byte as well, so the name ends in its H.
  run.dorinfo().last = "\x1b[2JSMITH\x7f";
  run.dorinfo().location = "\x1b]52;c;QUJD\x07PARIS";
  run.caller().DropCarrierWhen("Enter");
  run.Run();
  EXPECT_EQ(DoorState.FullName, "]0;xeve [2jsmith");
  EXPECT_EQ(DoorState.Location, "]52;c;qujdparis");
  EXPECT_EQ(DriverState.CallerName, "]0;xeve [2jsmith");
}

TEST(DoorStartup, ARemoteCallerWithoutARateIsServedThroughTheLink) {
  DoorRun run;
  // RateFromLine gives 0 for this while the port is still a COM port, so OpenCallerLink has to put
  // in its own rate.
  run.dorinfo().rate = "0 BAUD,N,8,1";
  run.caller().When("Enter", "\r");
  // Waiting for the menu proves more than the prompt would: the caller's key press has come in
  // over the link and the door's answer has gone out.
  run.caller().DropCarrierWhen("Make A Selection:");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_NE(DriverState.BaudRate, 0);
  EXPECT_NE(door_test::WithoutAnsi(run.caller().Sent()).find("Make A Selection:"),
            std::string::npos);
}

// The stored BulletinFile is the base whole, however long: a cut path writes the bulletins
// where the board never looks.
TEST(DoorStartup, BulletinBaseIsTheWholeBulletinFileWithoutExtension) {
  const std::string sixty = "/srv/bbs/" + std::string(46, 'n') + "/NEWS";
  for (const auto& [bulletinFile, base] : std::vector<std::pair<std::string, std::string>>{
           {"C:\\BBS\\NEWS", "C:\\BBS\\NEWS"},
           {"/home/bbs/doors/brimlet/bulletins/NEWS", "/home/bbs/doors/brimlet/bulletins/NEWS"},
           {sixty, sixty},
           {"NEWS.TXT", "Brimlet"},
           {"", "Brimlet"},
       }) {
    DoorRun run;
    run.config().BulletinFile = bulletinFile;
    run.caller().DropCarrierWhen("Enter");
    run.Run();
    EXPECT_EQ(DoorState.BulletinBase, base) << bulletinFile;
  }
}

// Every DORINFO1.DEF as today's BBS packages write it starts the door.
TEST(DoorStartup, EveryPackagesDropFileStartsTheDoor) {
  struct Case {
    const char* dir;
    std::string fullName;
    int port;
  };
  const std::vector<Case> cases = {
      // The package writes the one name on both name lines.
      {"enigma/remote", "Ghost", 1},
      {"enigma/remote-0.4.0", "Ghost", 1},
      {"enigma/sysop", "Ghost", 1},
      // Since 2026-09 a caller on the door's standard I/O is "local" in every file.
      {"enigma/remote-stdio-2026-09", "Ghost", 0},
      {"mystic/local", "Ghost", 0},
      {"mystic/remote", "Ghost", 1},
      {"mystic/remote-dos", "Ghost", 1},
      {"synchronet/local", "Ghost", 0},
      {"synchronet/remote", "Ghost", 1},
      {"synchronet/remote-dos", "Ghost", 1},
      {"synchronet/remote-realname", "John O'reilly", 1},
      {"synchronet/remote-lowercase", "Ghost", 1},
      {"synchronet/sysop", "Ghost", 1},
      {"wwiv/local", "Ghost", 0},
      {"wwiv/remote", "Ghost", 1},
      {"wwiv/remote-noalias", "John O'reilly", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    DoorRun run;
    std::string from = door_test::FixtureDir() + "/" + c.dir;
    for (const auto& entry : std::filesystem::directory_iterator(from))
      std::filesystem::copy_file(entry.path(), run.Drop(entry.path().filename().string()));
    run.QuitAtTheMenu(c.port == 0);
    EXPECT_EQ(run.Run(true, false), 0) << run.Report() << run.Screen();
    EXPECT_EQ(DoorState.FullName, c.fullName);
    EXPECT_EQ(DoorState.PortNumber, c.port);
    EXPECT_NE(run.Log().find(": " + c.fullName + " exited Brimlet\r\n"), std::string::npos)
        << run.Log();
  }
}

TEST(DoorStartup, FindsTheOnlyNumberedDropFileOrOneNamedOnTheCommandLine) {
  {
    DoorRun run;
    // No DORINFO1.DEF exists, yet a single file of the DORINFO family is unambiguous and is taken
    // whatever its last character.
    WriteFile(run.Drop("DORINFOA.DEF"), run.dorinfo().Text());
    run.caller().DropCarrierWhen("Enter");
    run.Run(true, false);
    EXPECT_EQ(DoorState.FullName, "John Doe");
  }
  {
    DoorRun run;
    std::filesystem::create_directories(run.Home("node7"));
    WriteFile(run.Home("node7/door.def"), run.dorinfo().Text());
    // Of the wrong size on purpose: the message it causes is the trace that shows which directory
    // was searched.
    WriteFile(run.Home("node7/EXITINFO.BBS"), std::string(100, '\0'));
    // A dash and a small d are accepted just as the /D: form is.
    run.args() = {"-d:" + run.Home("node7/door.def")};
    run.caller().DropCarrierWhen("Enter");
    run.Run(true, false);
    EXPECT_EQ(DoorState.FullName, "John Doe");
    EXPECT_EQ(DoorState.DropDir, Upper(run.Home("node7/")));
    // The EXITINFO.BBS beside the named file is the one looked at.
    EXPECT_NE(run.Lines().find("Exitinfo.BBS file is not in RemoteAccess 2.0x format"),
              std::string::npos);
  }
  {
    DoorRun run;
    // With two candidates and no DORINFO1.DEF the door does not pick one but reports the default
    // name as missing.
    WriteFile(run.Drop("DORINFO2.DEF"), run.dorinfo().Text());
    WriteFile(run.Drop("DORINFO3.DEF"), run.dorinfo().Text());
    EXPECT_EQ(run.Run(true, false), 0);
    EXPECT_NE(run.Screen().find("Dorinfo1.Def file can't be found"), std::string::npos);
  }
}

// Opens a FIFO for writing and closes it again if the door is still waiting for a writer after
// two seconds, so that a door that blocks in open() fails the test instead of hanging it.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string path)
      : thread_([this, path] {
          std::unique_lock lock(mutex_);
          // True means that Stop was called in time, and the FIFO is left alone. False means that
          // two seconds went by with the door still running.
          if (done_.wait_for(lock, std::chrono::seconds(2), [this] { return over_; })) return;
          // This open only succeeds while a reader holds the FIFO open, waiting for a writer.
          int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
          if (fd >= 0) {
            rescued_ = true;
            close(fd);
          }
        }) {}
  ~FifoWatchdog() { Stop(); }
  // Whether the program under test had to be freed from an open that waited for a writer.
  bool Rescued() {
    // The join inside Stop comes before the read, so rescued_ is final and needs no lock.
    Stop();
    return rescued_;
  }

 private:
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      over_ = true;
    }
    done_.notify_one();
    // Stop runs twice when Rescued was called before the destructor; joinable() keeps the second
    // call from joining a finished thread.
    if (thread_.joinable()) thread_.join();
  }
  std::mutex mutex_;
  std::condition_variable done_;
  bool over_ = false;
  bool rescued_ = false;
  // Must stay the last member: members are built in the order of declaration, and the thread uses
  // the mutex, the condition and both flags as soon as it starts.
  std::thread thread_;
};

TEST(DoorStartup, ADropFileThatIsNoRegularFileCountsAsMissing) {
  for (const char* kind : {"fifo", "/dev/zero", "directory"}) {
    SCOPED_TRACE(kind);
    DoorRun run;
    const std::string path = run.Drop("DORINFO1.DEF");
    // The kind is the trace label and, in the last branch, also the target of the link. Comparing
    // with a std::string compares the text, where == on two char pointers would compare addresses.
    if (kind == std::string("fifo")) ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    else if (kind == std::string("directory")) std::filesystem::create_directory(path);
    else std::filesystem::create_symlink(kind, path);
    FifoWatchdog watchdog(path);
    EXPECT_EQ(run.Run(true, false), 0);
    EXPECT_NE(run.Screen().find("Dorinfo1.Def file can't be found"), std::string::npos)
        << run.Screen();
  }
}

// The record files the door only reads, when they are FIFOs, are taken at their size (none) and
// refused as any file of the wrong size is, without waiting for a writer.
TEST(DoorStartup, ARecordFileThatIsAFifoIsOfTheWrongSize) {
  const struct {
    const char* name;
    bool inDrop;
    std::string line;
  } cases[] = {
      {"Brimlet.Cfg", false, "Version Conflict - Brimlet.Cfg is not compatible"},
      {"NoNote.Cfg", false, "The file NoNote.CFG has an invalid file size."},
      {"EXITINFO.BBS", true, "Exitinfo.BBS file is not in RemoteAccess 2.0x format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DoorRun run;
    const bool isConfig = c.name == std::string("Brimlet.Cfg");
    const std::string path = c.inDrop ? run.Drop(c.name) : run.Home(c.name);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    run.caller().DropCarrierWhen("Enter");
    FifoWatchdog watchdog(path);
    // Run must not write its own configuration in the first case, as the FIFO already stands in
    // that place.
    run.Run(!isConfig);
    EXPECT_FALSE(watchdog.Rescued()) << "the door waited for a writer";
    EXPECT_NE(run.Lines().find(c.line), std::string::npos) << run.Lines();
  }
}

TEST(DoorStartup, ExitInfoGivesTheBbsAliasOnlyAtItsOwnSize) {
  {
    DoorRun run;
    std::string exitInfo(2363, '\0');
    // The length byte at 507 is followed by the text from 508 on. "Ghost" and 30 exclamation marks
    // make exactly 35 characters, so the whole field is expected despite the 60.
    exitInfo[507] = 60;  // a length byte past the field: at most 35 characters count
    exitInfo.replace(508, 35, "Ghost" + std::string(30, '!'));
    WriteFile(run.Drop("EXITINFO.BBS"), exitInfo);
    run.caller().DropCarrierWhen("Enter");
    run.Run();
    EXPECT_TRUE(DoorState.HaveExitInfo);
    EXPECT_EQ(DoorState.BbsAlias, "Ghost" + std::string(30, '!'));
  }
  {
    DoorRun run;
    WriteFile(run.Drop("EXITINFO.BBS"), std::string(2000, '\0'));
    run.caller().DropCarrierWhen("Enter");
    int64_t before = run.pc().simClock().MonotonicMs();
    run.Run();
    EXPECT_FALSE(DoorState.HaveExitInfo);
    EXPECT_NE(run.Lines().find("\xFA Exitinfo.BBS file is not in RemoteAccess 2.0x format \xFA "),
              std::string::npos);
    // Read from the simulated clock: 1500 for the message about the file and 550 for the banner.
    // Other pauses add to it, hence "at least".
    EXPECT_GE(run.pc().simClock().MonotonicMs() - before, 1500 + 550);
  }
}

TEST(DoorStartup, LockedUsersMatchWhateverTheLetterCase) {
  DoorRun run;
  std::string file;
  // 23 records of 337 bytes make 7751, the one size LoadLists accepts. Slot 5 starts at 1685, so
  // its length byte lies at 1766 and the name follows; the other slots stay empty and match
  // nobody.
  for (int slot = 0; slot < 23; ++slot) {
    std::string record(337, '\0');
    if (slot == 5) {
      record[81] = 8;
      record.replace(82, 8, "jOhN dOe");
    }
    file += record;
  }
  WriteFile(run.Home("NONOTE.CFG"), file);
  run.caller().DropCarrierWhen("Enter");
  run.Run();
  EXPECT_FALSE(DoorState.MayEnterNote);
}

TEST(DoorStartup, AliasListLoadsOnlyWithCheckAlias) {
  struct Case {
    bool checkAlias;
    // Unset writes no file, while an empty string writes an empty one; with the check on, both
    // must give a single empty entry.
    std::optional<std::string> file;
    bool have;
    std::vector<std::string> list;
  };
  std::string longLines;
  // Exceeds both limits at once: 120 lines against 100 entries, and 40 characters against 35.
  for (int i = 0; i < 120; ++i) longLines += std::string(40, 'a' + i % 26) + "\n";
  const std::vector<Case> cases = {
      {true, "sysop\r\nboss\r\n", true, {"sysop", "boss"}},
      {true, "", true, {""}},
      {false, "sysop\n", false, {}},
      {true, std::nullopt, true, {""}},
  };
  for (const Case& c : cases) {
    DoorRun run;
    run.config().CheckAlias = c.checkAlias;
    if (c.file) WriteFile(run.Home("ALIAS.CFG"), *c.file);
    run.caller().DropCarrierWhen("Enter");
    run.Run();
    EXPECT_EQ(DoorState.HaveAliasList, c.have);
    EXPECT_EQ(DoorState.AliasList, c.list);
  }
  // A device in the list's place is no list: the check runs as with an empty one.
  {
    DoorRun run;
    run.config().CheckAlias = true;
    std::filesystem::create_symlink("/dev/zero", run.Home("alias.Cfg"));
    run.caller().DropCarrierWhen("Enter");
    run.Run();
    EXPECT_EQ(DoorState.AliasList, std::vector<std::string>{""});
  }
  DoorRun run;
  WriteFile(run.Home("alias.Cfg"), longLines);
  run.caller().DropCarrierWhen("Enter");
  run.Run();
  ASSERT_EQ(DoorState.AliasList.size(), 100u);
  // The last entry kept is number 99: 99 % 26 = 21 gives the letter v, 35 times.
  EXPECT_EQ(DoorState.AliasList[99], std::string(35, 'a' + 99 % 26));
}

}  // namespace

// --no-pauses skips the waits that only gave a modem or a multitasker time (550, 1000, 300 and
// 1500 ms at start-up, 1000 ms after a lost carrier and at Quit), and changes nothing the caller
// or the sysop is shown.
TEST(DoorStartup, NoPausesSkipsTheModemsWaitsAndNothingElse) {
  struct Ending {
    const char* name;
    void (*script)(DoorRun&);
    int64_t pausedMs;  // the waits of a run with its pauses
  } endings[] = {
      {"carrier lost at the title", [](DoorRun& run) { run.caller().DropCarrierWhen("Enter"); },
       550 + 1500 + 1000 + 300 + 1000},
      {"quit at the menu", [](DoorRun& run) { run.QuitAtTheMenu(false); },
       550 + 1500 + 1000 + 300 + 1000},
  };
  for (const auto& e : endings) {
    SCOPED_TRACE(e.name);
    std::string sent[2], lines[2];
    for (bool noPauses : {false, true}) {
      DoorRun run;
      WriteFile(run.Drop("EXITINFO.BBS"), std::string(2000, '\0'));  // its warning waits 1.5 s
      run.noPausesOption() = noPauses;
      e.script(run);
      const int64_t before = run.pc().simClock().MonotonicMs();
      run.Run();
      const int64_t took = run.pc().simClock().MonotonicMs() - before;
      if (noPauses) EXPECT_LT(took, 100);
      else EXPECT_GE(took, e.pausedMs);
      sent[noPauses] = door_test::WithoutAnsi(run.caller().Sent());
      lines[noPauses] = run.Lines();
    }
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(lines[0], lines[1]);
  }
}

}  // namespace door
