// The call's two lines reach a real log socket through syslog(3). The door is run in a mount
// namespace of its own whose /dev holds nothing but a /dev/log that leads to the test's datagram
// socket; where the test cannot make one (not root, no unshare), it is skipped.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/door_home.h"
#include "support/process_runner.h"

namespace {

// Up to `count` datagrams, each within waitMs of the one before.
std::vector<std::string> Received(int fd, std::size_t count, int waitMs) {
  std::vector<std::string> got;
  char buf[2048];
  for (pollfd p{fd, POLLIN, 0}; got.size() < count && poll(&p, 1, waitMs) > 0; p.revents = 0) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    got.emplace_back(buf, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(SystemLog, TheCallsLinesReachTheLogSocket) {
  if (geteuid() != 0 || access("/usr/bin/unshare", X_OK) != 0)
    GTEST_SKIP() << "a /dev/log of the test's own needs root and unshare";
  for (const char* facility : {"", "local3"}) {
    SCOPED_TRACE(facility);
    DoorHome home;
    const std::string socketPath = home.dir + "/log.sock";
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
    socketPath.copy(addr.sun_path, socketPath.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    std::string door = BuiltProgram("brimlet") + " /D:" + home.drop + " --no-pauses";
    if (*facility) door += std::string(" --syslog-facility=") + facility;
    ProcessOptions options;
    options.workDir = home.dir;
    options.env = {"QUVEL=" + home.dir};
    options.args = {"-m", "sh", "-c",
                    "mount -t tmpfs tmpfs /dev && ln -s " + socketPath + " /dev/log && exec " +
                        door};
    // Standard input is /dev/null: the caller on it has hung up before the title.
    ProcessResult r = RunProcess("/usr/bin/unshare", options);
    if (r.err.find("unshare") != std::string::npos || r.err.find("mount") != std::string::npos) {
      close(fd);
      GTEST_SKIP() << "no mount namespace here: " << r.err;
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Received(fd, 3, 200);
    close(fd);
    ASSERT_EQ(lines.size(), 2u);
    // user.info is 14, local3.info 158.
    const std::string priority = *facility ? "<158>" : "<14>";
    for (const std::string& line : lines) {
      EXPECT_EQ(line.rfind(priority, 0), 0u) << line;
      EXPECT_NE(line.find(" brimlet["), std::string::npos) << line;
    }
    EXPECT_NE(lines[0].find("]: call start, node 1: caller John Doe, link stdio, character set "
                            "CP437, 45 minutes left"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("]: call end, node 1: caller John Doe, carrier lost, no note saved, "
                            "lasted "),
              std::string::npos)
        << lines[1];
  }
}

}  // namespace
