// The programs on a disk that fails them, and on drop files nobody should have written: every
// run ends with the run-time error report (its DOS error number as the exit code) or with the
// program's own refusal, and no stored file is left torn.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "formats/config_record.h"
#include "formats/legacy_config_record.h"
#include "formats/locked_user_record.h"
#include "formats/note_record.h"
#include "sim/sim_platform.h"
#include "support/call_script.h"
#include "support/file_text.h"
#include "support/other_user.h"
#include "support/process_runner.h"
#include "support/screen_session.h"
#include "support/tcp_caller.h"
#include "support/temp_dir.h"

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::DefaultConfigRecord;
using formats::kConfigRecordSize;
using formats::LegacyConfigBytes;
using formats::LegacyConfigRecord;
using formats::NewLockedUsersFile;
using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// BrimSet on a terminal in dir, as user when one is given: the terminal runner has no user
// switch of its own, so setpriv drops to the user before a copy of BrimSet the user can reach.
struct BrimSetOnTerminal {
  BrimSetOnTerminal(const std::string& dir, std::optional<uid_t> user,
                    const std::vector<std::string>& env = {})
      : copy(BuiltProgram("brimset")),
        run(ScreenSession::kPty, user ? "/usr/bin/setpriv" : BuiltProgram("brimset"), dir,
            user ? std::vector<std::string>{"--reuid=" + std::to_string(*user),
                                            "--regid=" + std::to_string(*user), "--clear-groups",
                                            copy.Path()}
                 : std::vector<std::string>{},
            env) {}
  ReachableProgram copy;
  ScreenSession run;
};

class FaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = DefaultConfigRecord("Brimlet", "0.60", "Brimlet developers");
    PutConfig();
    fs::copy_file(
        std::string(BRIM_SOURCE_DIR) + "/tests/data/dropfiles/synchronet/remote/DORINFO1.DEF",
        Path("DORINFO1.DEF"));
  }
  // A test may take the home's rights away; they come back so that it can be removed.
  void TearDown() override { chmod(home_.c_str(), 0700); }

  std::string Path(const std::string& name) const { return home_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const std::string& name) const { return FileBytes(Path(name)); }
  void PutConfig() const {
    const ConfigBytes b = config_.ToBytes();
    Put("Brimlet.Cfg", std::string(b.begin(), b.end()));
  }
  static std::string Note(const std::string& line) {
    NoteRecord n = NewNoteRecord("Brimlet", "0.60");
    n.AuthorName = "Earlier Caller";
    n.NoteLines[0] = line;
    n.LineCount = 1;
    const NoteBytes b = n.ToBytes();
    return std::string(b.begin(), b.end());
  }

  // As root, permissions bind nobody: the home and its files are handed to the user nobody and
  // the program runs as that user. Otherwise the program runs as the test's own user.
  std::optional<uid_t> Unprivileged() const {
    const std::optional<uid_t> user = UserBoundByPermissions();
    if (!user) return std::nullopt;
    for (const auto& e : fs::recursive_directory_iterator(home_))
      if (lchown(e.path().c_str(), *user, *user) != 0) return std::nullopt;
    if (chown(home_.c_str(), *user, *user) != 0) return std::nullopt;
    return user;
  }

  ProcessOptions Door(ProcessOptions o = {}) const {
    o.workDir = home_;
    o.env.push_back("QUVEL=" + home_);
    o.args.insert(o.args.begin(), "/D:" + home_);
    return o;
  }
  ProcessResult RunDoor(ProcessOptions o = {}) const {
    return RunProcess(BuiltProgram("brimlet"), Door(std::move(o)));
  }

  // The door run for a caller on a TCP link; script plays the caller. The line is put down
  // afterwards in any case, so that a script that lost its way cannot leave the door waiting.
  ProcessResult RunDoorWithCaller(ProcessOptions o, const std::function<void(TcpCaller&)>& script) {
    TcpCaller caller;
    o.args.push_back(caller.LinkSpec());
    o.timeoutMs = 60000;
    std::future<ProcessResult> door = std::async(
        std::launch::async, [&] { return RunProcess(BuiltProgram("brimlet"), Door(o)); });
    script(caller);
    caller.HangUp();
    ProcessResult r = door.get();
    said_ = caller.Plain();
    return r;
  }

  // The caller writes a one-line note and saves it without an alias.
  static bool WriteANote(TcpCaller& c) {
    if (!Walk(c, NoteUpToTheAlias("A note on a bad day")).empty()) return false;
    c.Send("n");
    return true;
  }

  // The caller is shown the save's warning and presses Enter, as it asks.
  static bool TakeTheWarning(TcpCaller& c) {
    if (!c.WaitFor("WARNING - An Error Occured During Saving Process")) return false;
    if (!c.WaitFor("Press ENTER To Exit ... ")) return false;
    c.Send("\r");
    return true;
  }

  TempDir tmp_{"brim_faults."};
  std::string home_ = tmp_.Path();
  ConfigRecord config_;
  std::string said_;  // what the caller was shown, without the ANSI sequences
};

TEST_F(FaultsTest, FullDiskStopsTheSaveAndLeavesTheDatabaseWhole) {
  const std::string earlier = Note("The note that was there before");
  Put("BRIMLET.DAT", earlier);
  const std::string cfg = Read("Brimlet.Cfg");
  ProcessOptions o;
  // Room for the bulletins and the log, not for a second note.
  o.fileSizeLimit = 6000;
  ProcessResult r = RunDoorWithCaller(o, [](TcpCaller& c) {
    EXPECT_TRUE(WriteANote(c));
    EXPECT_TRUE(TakeTheWarning(c));
    EXPECT_TRUE(c.WaitForEnd());
  });
  EXPECT_EQ(r.exitCode, 101) << r.err << said_;
  EXPECT_NE(r.err.find("Runtime error 101: Disk write error ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("BRIMLET.DAT)"), std::string::npos) << r.err;
  EXPECT_EQ(Read("BRIMLET.DAT"), earlier) << "a torn note must be cut off again";
  EXPECT_EQ(Read("Brimlet.Cfg"), cfg);
  EXPECT_EQ(Read("Brimlet.log").find("entered a note"), std::string::npos);
}

TEST_F(FaultsTest, FullLogStopsTheDoorAtStartUp) {
  const std::string log(5000, '-');
  Put("Brimlet.log", log);
  ProcessOptions o;
  o.fileSizeLimit = 5010;
  ProcessResult r = RunDoor(o);
  EXPECT_EQ(r.exitCode, 101) << r.err;
  EXPECT_NE(r.err.find("Runtime error 101: Disk write error ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Brimlet.log)"), std::string::npos) << r.err;
  EXPECT_LE(Read("Brimlet.log").size(), 5010u);
  EXPECT_EQ(Read("Brimlet.log").substr(0, log.size()), log);
}

// A program started with a standard descriptor closed writes to it as if it were open; no file
// it opens may take that descriptor's place and receive those lines.
TEST_F(FaultsTest, ClosedStandardDescriptorsAreNoFileOfTheProgram) {
  const LegacyConfigBytes legacy = LegacyConfigRecord{}.ToBytes();
  const struct {
    const char* program;
    int fd;
    const char* file;  // what must hold none of the program's lines
  } cases[] = {{"brimlet", 2, "Brimlet.log"}, {"brimconv", 1, "Brimlet.Cfg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " without " + std::to_string(c.fd));
    if (c.program == "brimconv"s) Put("Brimlet.Cfg", std::string(legacy.begin(), legacy.end()));
    else PutConfig();
    // In local mode no link stands in the descriptors' place.
    fs::copy_file(
        std::string(BRIM_SOURCE_DIR) + "/tests/data/dropfiles/synchronet/local/DORINFO1.DEF",
        Path("DORINFO1.DEF"), fs::copy_options::overwrite_existing);
    ProcessOptions o;
    o.workDir = home_;
    o.env.push_back("QUVEL=" + home_);
    o.args = {"-c", "exec \"$0\" \"$@\" " + std::to_string(c.fd) + ">&-", BuiltProgram(c.program)};
    if (c.program == "brimlet"s) o.args.push_back("/D:" + home_);
    // The door waits at its title screen for a local key that never comes: by then every
    // start-up line has been written.
    o.timeoutMs = 4000;
    RunProcess("/bin/sh", o);
    const std::string file = Read(c.file);
    EXPECT_EQ(file.find("Detected"), std::string::npos) << file;
    EXPECT_EQ(file.find("Conver"), std::string::npos) << file;
    if (c.program == "brimconv"s) EXPECT_EQ(file.size(), kConfigRecordSize);
  }
}

TEST_F(FaultsTest, ReadOnlyHomeStopsTheDoorAtTheLog) {
  ProcessOptions o;
  o.runAsUser = Unprivileged();
  chmod(home_.c_str(), 0555);
  ProcessResult r = RunDoor(o);
  chmod(home_.c_str(), 0700);
  EXPECT_EQ(r.exitCode, 5) << r.err;
  EXPECT_NE(r.err.find("Runtime error 005: File access denied ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Brimlet.log)"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(Path("Brimlet.log")));
}

// A file a program writes is opened for reading and writing, so one marked read-only stops the
// program at start-up with the run-time error, and the file stays as it was.
TEST_F(FaultsTest, ReadOnlyFilesAProgramWritesStopItWithTheFileNamed) {
  Put("BRIMLET.DAT", Note("A note nobody may add to"));
  Put("Brimlet.log", "An old log\r\n");
  const struct {
    const char* program;
    const char* file;
    const char* named;
  } cases[] = {
      {"brimlet", "BRIMLET.DAT", "BRIMLET.DAT)"},
      {"brimlet", "Brimlet.log", "Brimlet.log)"},
      {"brimset", "Brimlet.Cfg", "(Brimlet.Cfg)"},
  };
  const std::optional<uid_t> user = Unprivileged();
  for (const auto& c : cases) {
    const std::string before = Read(c.file);
    chmod(Path(c.file).c_str(), 0444);
    ProcessOptions o;
    o.runAsUser = user;
    ProcessResult r =
        std::string(c.program) == "brimlet" ? RunDoor(o) : RunProcess(BuiltProgram(c.program), [&] {
          o.workDir = home_;
          return o;
        }());
    chmod(Path(c.file).c_str(), 0644);
    EXPECT_EQ(r.exitCode, 5) << c.program << " " << c.file << ": " << r.out << r.err;
    EXPECT_NE(r.err.find(std::string("Runtime error 005: File access denied ")), std::string::npos)
        << c.program << " " << c.file << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.program << ": " << r.err;
    EXPECT_EQ(Read(c.file), before) << c.file;
  }
}

// Files the door only reads may be read-only (a BBS that runs doors as another user writes its
// drop files 0644; a sysop may protect the configuration): the door starts for its caller.
class FaultsReadOnlyInputTest : public FaultsTest,
                                public ::testing::WithParamInterface<std::string> {};

TEST_P(FaultsReadOnlyInputTest, LetsTheDoorStart) {
  Put("NoNote.Cfg", std::string(7751, '\0'));
  Put("EXITINFO.BBS", std::string(2363, '\0'));
  chmod(Path(GetParam()).c_str(), 0444);
  ProcessOptions o;
  o.runAsUser = Unprivileged();
  ProcessResult r = RunDoor(o);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err.find("Runtime error"), std::string::npos) << r.err;
  EXPECT_NE(Read("Brimlet.log").find(" ran Brimlet"), std::string::npos) << Read("Brimlet.log");
}

INSTANTIATE_TEST_SUITE_P(ReadOnly, FaultsReadOnlyInputTest,
                         ::testing::Values("Brimlet.Cfg", "NoNote.Cfg", "EXITINFO.BBS",
                                           "DORINFO1.DEF"),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// BrimSet only reads RemoteAccess's CONFIG.RA and the note database: either may be read-only.
TEST_F(FaultsTest, ReadOnlyFilesBrimSetOnlyReadsLetItStart) {
  fs::create_directory(Path("ra"));
  std::string ra(6331, '\0');
  const std::string bbs = "Read Only BBS";
  ra[1258] = static_cast<char>(bbs.size());
  ra.replace(1259, bbs.size(), bbs);
  Put("ra/CONFIG.RA", ra);
  Put("BRIMLET.DAT", Note("A note BrimSet only pages through"));
  const std::optional<uid_t> user = Unprivileged();
  for (const std::string file : {"ra/CONFIG.RA", "BRIMLET.DAT"}) {
    // CONFIG.RA is read when BrimSet makes a new configuration.
    if (file == "ra/CONFIG.RA") fs::remove(Path("Brimlet.Cfg"));
    chmod(Path(file).c_str(), 0444);
    {
      BrimSetOnTerminal brimset(home_, user, {"RA=" + Path("ra")});
      EXPECT_TRUE(brimset.run.WaitFor("Locked Users")) << file << ": " << brimset.run.Output();
    }
    chmod(Path(file).c_str(), 0644);
    if (file == "ra/CONFIG.RA") {
      const std::string cfg = Read("Brimlet.Cfg");
      ASSERT_EQ(cfg.size(), kConfigRecordSize);
      ConfigBytes bytes;
      std::copy(cfg.begin(), cfg.end(), bytes.begin());
      EXPECT_EQ(ConfigRecord::FromBytes(bytes).BbsName, bbs);
    }
  }
}

// The locked-users editor writes every change at once; a read-only NoNote.cfg stops BrimSet
// with the run-time error when the sysop bars a caller, and both files stay whole.
TEST_F(FaultsTest, ReadOnlyLockedUsersFileStopsBrimSetsEditor) {
  const std::vector<uint8_t> locked = NewLockedUsersFile("Brimlet", "0.60");
  Put("NoNote.cfg", std::string(locked.begin(), locked.end()));
  const std::string cfg = Read("Brimlet.Cfg");
  const std::optional<uid_t> user = Unprivileged();
  chmod(Path("NoNote.cfg").c_str(), 0444);
  BrimSetOnTerminal onTerminal(home_, user);
  ScreenSession& brimset = onTerminal.run;
  ASSERT_TRUE(brimset.WaitFor("Locked Users")) << brimset.Output();
  brimset.Send("\x1b[B\x1b[B\x1b[B\x1b[B\r");
  ASSERT_TRUE(brimset.Until([&] {
    return brimset.AsciiRow(2).find(std::string(36, '?')) != std::string::npos;
  })) << brimset.Output();
  brimset.Send("\r");
  brimset.Send("Jane Locked\r");
  EXPECT_EQ(brimset.WaitExit(), 5) << brimset.Output();
  EXPECT_NE(brimset.Output().find("Runtime error 005: File access denied"), std::string::npos)
      << brimset.Output();
  EXPECT_NE(brimset.Output().find("(NoNote.cfg)"), std::string::npos) << brimset.Output();
  EXPECT_EQ(Read("NoNote.cfg"), std::string(locked.begin(), locked.end()));
  EXPECT_EQ(Read("Brimlet.Cfg"), cfg);
}

TEST_F(FaultsTest, MissingBulletinDirectoryWarnsAndStoresNothing) {
  config_.BulletinFile = "NOSUCH/NEWS";
  PutConfig();
  ProcessResult r = RunDoorWithCaller({}, [](TcpCaller& c) {
    ASSERT_TRUE(WriteANote(c));
    EXPECT_TRUE(c.WaitFor("WARNING - An Error Occured During Saving Process"));
    EXPECT_TRUE(c.WaitFor("Please Inform SysOp."));
    EXPECT_TRUE(c.WaitFor("Press ENTER To Exit ... "));
    c.Send("\r");
  });
  EXPECT_EQ(r.exitCode, 0) << r.err << said_;
  EXPECT_FALSE(fs::exists(Path("BRIMLET.DAT")));
  EXPECT_FALSE(fs::exists(Path("NOSUCH")));
  EXPECT_EQ(Read("Brimlet.log").find("entered a note"), std::string::npos);
}

// A directory where the note database belongs is no database: saving a note stops with the
// run-time error and the directory is left alone.
TEST_F(FaultsTest, DatabaseThatIsADirectoryStopsTheSave) {
  fs::create_directory(Path("BRIMLET.DAT"));
  ProcessResult r = RunDoorWithCaller({}, [](TcpCaller& c) {
    EXPECT_TRUE(WriteANote(c));
    EXPECT_TRUE(TakeTheWarning(c));
    EXPECT_TRUE(c.WaitForEnd());
  });
  EXPECT_EQ(r.exitCode, 5) << r.err << said_;
  EXPECT_NE(r.err.find("Runtime error 005: File access denied ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("BRIMLET.DAT)"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_directory(Path("BRIMLET.DAT")));
  EXPECT_TRUE(fs::is_empty(Path("BRIMLET.DAT")));
  EXPECT_EQ(Read("Brimlet.log").find("entered a note"), std::string::npos);
}

// DORINFO1.DEF as a broken BBS package, a full disk or a prankster may leave it. Lines are cut to
// their fields, a number line that is no number is the run-time error of a bad number, and a
// file that is not there or not whole is refused with the door's message; nothing of it may
// crash the door or reach the log uncut.
struct BadDropFile {
  const char* name;
  std::string content;
  int exitCode;
  std::string said;    // on stderr, where the headless door's local lines go
  std::string logged;  // in the log's "ran" line; empty when the door stops before the log
};

void PrintTo(const BadDropFile& c, std::ostream* out) { *out << c.name; }

// A whole DORINFO1.DEF with the lines given (an empty one keeps the usual line).
std::string DropFileLines(std::vector<std::string> replaced) {
  std::vector<std::string> l = {"TEST BBS",         "SYSOP", "NAME", "COM1",
                                "38400 BAUD,N,8,1", "0",     "JOHN", "DOE",
                                "NEW YORK, NY",     "1",     "50",   "45"};
  for (std::size_t i = 0; i < replaced.size(); ++i)
    if (!replaced[i].empty()) l[i] = replaced[i];
  std::string text;
  for (const std::string& line : l) text += line + "\r\n";
  return text;
}

class FaultsBadDropFileTest : public FaultsTest,
                              public ::testing::WithParamInterface<BadDropFile> {};

TEST_P(FaultsBadDropFileTest, IsCutOrRefused) {
  const BadDropFile& c = GetParam();
  Put("DORINFO1.DEF", c.content);
  ProcessResult r = RunDoor();
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  if (!c.said.empty()) {
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  if (c.logged.empty()) {
    EXPECT_FALSE(fs::exists(Path("Brimlet.log")));
  } else {
    EXPECT_NE(Read("Brimlet.log").find(c.logged), std::string::npos) << Read("Brimlet.log");
  }
  EXPECT_EQ(Read("DORINFO1.DEF"), c.content) << "the door never changes a drop file";
}

const std::string kLongName(10000, 'Q');
const std::string kDigits(300, '9');

INSTANTIATE_TEST_SUITE_P(
    DropFiles, FaultsBadDropFileTest,
    ::testing::Values(
        BadDropFile{"LongName", DropFileLines({"", "", "", "", "", "", kLongName}), 0, "",
                    "Q" + std::string(59, 'q') + " ran Brimlet"},
        // the log holds no control byte
        BadDropFile{"NulAndFF", DropFileLines({"", "", "", "", "", "", "J\0\xFF"s, "\xFF"}), 0, "",
                    ": J\xFF \xFF ran Brimlet"},
        BadDropFile{"NoLineEnds", std::string(200, 'x'), 0,
                    "It holds 1 lines; the door needs all 12", ""},
        BadDropFile{
            "HundredsOfDigits",
            DropFileLines({"", "", "", "", kDigits, "", "", "", "", kDigits, kDigits, kDigits}), 0,
            "", ": John Doe ran Brimlet"},
        BadDropFile{"NumberLineNoNumber",
                    DropFileLines({"", "", "", "", "", "", "", "", "", "", kLongName}), 106,
                    "Runtime error 106: Invalid numeric format (", ""}),
    [](const ::testing::TestParamInfo<BadDropFile>& param) {
      return std::string(param.param.name);
    });

TEST_F(FaultsTest, ADropFileThatIsADirectoryIsNotThere) {
  fs::remove(Path("DORINFO1.DEF"));
  fs::create_directory(Path("DORINFO1.DEF"));
  ProcessResult r = RunDoor();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Dorinfo1.Def file can't be found"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// A directory where BrimSet makes Brimlet.Cfg stays where it is with its contents, and BrimSet
// ends with the run-time error report.
TEST_F(FaultsTest, BrimSetLeavesADirectoryInTheConfigurationsPlace) {
  if (!fs::exists(BuiltProgram("brimset"))) GTEST_SKIP() << "brimset is not built";
  fs::remove(Path("Brimlet.Cfg"));
  fs::create_directory(Path("Brimlet.Cfg"));
  Put("Brimlet.Cfg/kept.txt", "the sysop's");
  BrimSetOnTerminal brimset(home_, std::nullopt);
  EXPECT_EQ(brimset.run.WaitExit(), 5) << brimset.run.Output();
  EXPECT_NE(brimset.run.Output().find("Runtime error 005: File access denied (Brimlet.Cfg)"),
            std::string::npos)
      << brimset.run.Output();
  EXPECT_TRUE(fs::is_directory(Path("Brimlet.Cfg")));
  EXPECT_EQ(Read("Brimlet.Cfg/kept.txt"), "the sysop's");
  for (const auto& e : fs::directory_iterator(home_))
    EXPECT_EQ(e.path().filename().string().find("Brimlet.Cfg."), std::string::npos) << e.path();
}

// A lock another program holds on the database keeps a save waiting; a caller who hangs up
// meanwhile frees the node within the door's usual pause, and no note is stored for the caller.
TEST_F(FaultsTest, ACallerWhoHangsUpWhileTheSaveWaitsForALockFreesTheNode) {
  if (!fs::exists(BuiltProgram("brimlet"))) GTEST_SKIP() << "brimlet is not built";
  const std::string earlier = Note("The note that was there before");
  Put("BRIMLET.DAT", earlier);
  const int held = open(Path("BRIMLET.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  std::chrono::steady_clock::time_point hungUp;
  ProcessResult r = RunDoorWithCaller({}, [&](TcpCaller& c) {
    ASSERT_EQ(Walk(c, NoteUpToTheAlias("A note on a bad day")), "");
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(held, F_OFD_SETLK, &fl), 0);  // as a reader or a backup would hold it
    c.Send("n");
    ASSERT_TRUE(c.WaitFor("aving"));
    c.HangUp();
    hungUp = std::chrono::steady_clock::now();
  });
  const auto took = std::chrono::steady_clock::now() - hungUp;
  close(held);
  EXPECT_LT(took, std::chrono::seconds(3)) << "the door outlived its caller";
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Read("BRIMLET.DAT"), earlier);
  EXPECT_EQ(Read("Brimlet.log").find("entered a note"), std::string::npos);
}

}  // namespace

namespace {

// A bulletin folder the door may search and write but not read (mode 0333): a bulletin spelt as
// on the disk is found without listing the folder and gets the note appended; one spelt
// otherwise cannot be told from a missing one, so the save is refused with its warning and the
// history stays whole, never started afresh.
TEST_F(FaultsTest, ABulletinFolderThatCannotBeListedNeverLosesItsHistory) {
  if (!fs::exists(BuiltProgram("brimlet"))) GTEST_SKIP() << "brimlet is not built";
  const struct {
    const char* base;
    bool saved;
  } cases[] = {{"bbs/NEWS", true}, {"bbs/news", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    fs::remove_all(Path("bbs"));
    fs::remove(Path("BRIMLET.DAT"));
    fs::create_directory(Path("bbs"));
    const std::string history = "three notes of history\r\n";
    Put("bbs/NEWS.ans", history);
    Put("bbs/NEWS.asc", history);
    config_.BulletinMode = 2;
    config_.BulletinFile = c.base;
    PutConfig();
    ProcessOptions o;
    o.runAsUser = Unprivileged();
    chmod(Path("bbs").c_str(), 0333);
    ProcessResult r = RunDoorWithCaller(o, [&](TcpCaller& call) {
      EXPECT_TRUE(WriteANote(call));
      if (c.saved) {
        EXPECT_TRUE(call.WaitFor("Message Saved!"));
        EXPECT_TRUE(call.WaitFor("Make A Selection"));
        call.Send("q");
      } else {
        EXPECT_TRUE(TakeTheWarning(call));
      }
      EXPECT_TRUE(call.WaitForEnd());
    });
    chmod(Path("bbs").c_str(), 0755);
    EXPECT_EQ(r.exitCode, 0) << r.err << said_;
    for (const char* file : {"bbs/NEWS.ans", "bbs/NEWS.asc"}) {
      const std::string text = Read(file);
      EXPECT_EQ(text.rfind(history, 0), 0u) << file;
      EXPECT_EQ(text.find("A note on a bad day") != std::string::npos, c.saved) << file;
    }
    EXPECT_EQ(fs::exists(Path("BRIMLET.DAT")), c.saved);
  }
}

}  // namespace
