#include "platform/real_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dos/errors.h"
#include "platform/link/link_stdio.h"
#include "platform/program_run.h"

namespace plat {
namespace {

// Runs a program body with standard input from /dev/null and standard output and error going
// to files (or both to one file), as a BBS or a shell script would start it.
class Redirected {
 public:
  explicit Redirected(bool errSameAsOut) {
    char dir[] = "/tmp/brim_real_XXXXXX";
    dir_ = mkdtemp(dir);
    for (int fd = 0; fd < 3; ++fd) saved_[fd] = dup(fd);
    int in = open("/dev/null", O_RDONLY);
    int out = open((dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err =
        errSameAsOut ? dup(out) : open((dir_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    close(in);
    close(out);
    close(err);
  }
  ~Redirected() {
    Restore();
    std::remove((dir_ + "/out").c_str());
    std::remove((dir_ + "/err").c_str());
    rmdir(dir_.c_str());
  }
  void Restore() {
    for (int fd = 0; fd < 3; ++fd) {
      if (saved_[fd] < 0) continue;
      dup2(saved_[fd], fd);
      close(saved_[fd]);
      saved_[fd] = -1;
    }
  }
  std::string Read(const char* name) const {
    std::ifstream f(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

 private:
  std::string dir_;
  int saved_[3] = {-1, -1, -1};
};

struct Result {
  int code;
  std::string out, err;
};

Result RunRedirected(const RealPlatformOptions& options, const std::function<void()>& body,
                     bool errSameAsOut = false) {
  Redirected io(errSameAsOut);
  int code = RunOnRealPc(options, body);
  io.Restore();
  return {code, io.Read("out"), errSameAsOut ? "" : io.Read("err")};
}

void Greet() {
  Pc().screen().TextColor(14);
  Pc().screen().Write("\xfa Converting BRIMLET.CFG\r\n");
  Pc().screen().TextColor(7);
  Pc().screen().Write("Working");
}

TEST(RealPlatform, HeadlessLinesAndRunErrorReport) {
  Result r = RunRedirected({}, [] {
    Greet();
    throw RunError(kErrFileNotFound, "BRIMLET.CFG");
  });
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(
      r.out,
      "\u00B7 Converting BRIMLET.CFG\nWorking\nRuntime error 002: File not found (BRIMLET.CFG)\n");
  EXPECT_EQ(r.err, "Runtime error 002: File not found (BRIMLET.CFG)\n");
}

TEST(RealPlatform, ProgramExitGivesItsCode) {
  Result r = RunRedirected({}, [] { throw ProgramExit{5}; });
  EXPECT_EQ(r.code, 5);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

// Started without a terminal (from a script, or by a BBS with its input redirected), a program
// that waits for a key would otherwise sleep for ever.
TEST(RealPlatform, WaitingForAKeyWithoutAKeyboardEndsTheProgram) {
  Result r = RunRedirected({}, [] {
    Pc().screen().Write("Menu");
    Pc().ReadKey();
    Pc().screen().Write("never");
  });
  const std::string report =
      "No keyboard to read a key from: this program must be run on a terminal.\n";
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Menu\n" + report);
  EXPECT_EQ(r.err, report);
}

TEST(RealPlatform, CallerOnStdioNeverGetsTheLocalLines) {
  RealPlatformOptions door;
  door.callerOnStdio = true;
  door.headlessToStderr = true;
  Result r = RunRedirected(door, [] {
    Greet();
    throw RunError(kErrDiskWrite, "BRIMLET.LOG");
  });
  EXPECT_EQ(r.code, 101);
  EXPECT_EQ(r.out, "");  // the caller's channel
  // The report is among the local lines on standard error, once.
  EXPECT_EQ(r.err,
            "\u00B7 Converting BRIMLET.CFG\nWorking\nRuntime error 101: Disk write error "
            "(BRIMLET.LOG)\n");

  // Standard error is the caller's channel as well: the local lines go nowhere.
  r = RunRedirected(
      door,
      [] {
        Greet();
        throw RunError(kErrDiskWrite, "BRIMLET.LOG");
      },
      true);
  EXPECT_EQ(r.code, 101);
  EXPECT_EQ(r.out, "");
}

TEST(RealPlatform, HeldLinesGoWhereTheDoorSays) {
  RealPlatformOptions door;
  door.callerOnStdio = true;
  door.headlessToStderr = true;
  door.holdLines = true;
  // Remote caller on stdio: the lines go to standard error once released.
  Result r = RunRedirected(door, [] {
    Pc().screen().Write("Banner\r\n");
    Pc().Idle(0);
    Pc().ReleaseStream(false);
    Pc().screen().Write("Caller: Ann\r\n");
  });
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Banner\nCaller: Ann\n");

  // A refusal before anyone knew where the caller is: standard error in any case, even when it
  // is the same file as standard output.
  r = RunRedirected(
      door,
      [] {
        Pc().screen().Write("\xfa No drop file found\r\n");
        throw ProgramExit{0};
      },
      true);
  EXPECT_EQ(r.out, "\u00B7 No drop file found\n");
}

TEST(RealPlatform, FullScreenProgramLeavesItsLastRows) {
  Result r = RunRedirected({}, [] {
    Screen& s = Pc().screen();
    s.Write("Starting\r\n");
    s.ClrScr();
    s.PokeCell(80, 25, '*', 0x1F);  // drawn, then cleared away again
    s.ClrScr();
    s.GotoXY(3, 2);
    s.Write("Thank you for using BrimSet.");
    s.GotoXY(1, 4);
    s.Write("Bye");
  });
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "Starting\n  Thank you for using BrimSet.\n\nBye\n");
}

// A wait that does not read the caller's keys (a door waiting on the sysop's keyboard alone)
// must still sleep: what the caller sent is taken off the line into the link, so it no longer
// wakes every wait at once, and nothing of it is lost.
TEST(RealPlatform, IdleTakesWaitingCallerInputOffTheLine) {
  int toDoor[2];
  ASSERT_EQ(pipe(toDoor), 0);
  bool drained = false;
  std::string received;
  Result r = RunRedirected({}, [&] {
    int sink = open("/dev/null", O_WRONLY);
    Pc().AttachLink(std::make_unique<StdioLink>(toDoor[0], sink, -1));
    ASSERT_TRUE(Pc().Fossil(0).Init());
    // One key is already in the link, unread, when the next arrives.
    ASSERT_EQ(write(toDoor[1], "a", 1), 1);
    for (int i = 0; i < 100 && !Pc().Fossil(0).DataReady(); ++i) usleep(1000);
    ASSERT_EQ(write(toDoor[1], "b", 1), 1);
    Pc().Idle(1000);
    pollfd p{toDoor[0], POLLIN, 0};
    drained = poll(&p, 1, 0) == 0;
    while (Pc().Fossil(0).DataReady()) received += static_cast<char>(Pc().Fossil(0).Receive());
    close(sink);
  });
  close(toDoor[0]);
  close(toDoor[1]);
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(drained);
  EXPECT_EQ(received, "ab");
}

}  // namespace
}  // namespace plat
