// Where the door's start-up lines go when the caller is on standard input and output: to
// standard error only when a sysop put it there to read them (a terminal or a file); a pipe or
// a socket there (a board that passes it on to the caller) gets nothing once the drop file has
// said who is calling, and a refused caller reads the refusal on the link. A refusal that comes
// before the drop file is read, and a run-time error's report, still reach standard error,
// whatever it is.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/door_prompts.h"
#include "support/door_session.h"
#include "support/file_text.h"

namespace {

// What arrived on the read end of a pipe, once its writers are gone.
std::string Drained(int fd) {
  std::string got;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kPatienceMs) <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(StartLines, StandardErrorGetsThemOnlyWhenItIsATerminalOrAFile) {
  const std::string banner = "Note To All Users Door";
  const std::string sorry = "can only be accessed by ANSi Users";
  const struct Case {
    const char* name;
    bool errIsPipe;
    void (*setUp)(DoorHome&);
    std::string onStderr;  // empty: nothing at all
    std::string toCaller;
  } cases[] = {
      {"a file, a caller served", false, [](DoorHome&) {}, banner, kTitlePrompt},
      {"a pipe, a caller served", true, [](DoorHome&) {}, "", kTitlePrompt},
      {"a pipe, a caller without ANSI",
       true,
       [](DoorHome& home) {
         std::string dorinfo = FileBytes(home.drop + "/DORINFO1.DEF");
         std::size_t graphics = dorinfo.find("IL\r\n1\r\n");
         dorinfo.replace(graphics + 4, 1, "0");
         std::ofstream(home.drop + "/DORINFO1.DEF", std::ios::binary | std::ios::trunc) << dorinfo;
       },
       "",
       sorry},
      {"a pipe, no configuration",
       true,
       [](DoorHome& home) { std::filesystem::remove(home.dir + "/Brimlet.Cfg"); },
       "Configuration File not found",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorHome home;
    c.setUp(home);
    int toDoor[2], fromDoor[2], err[2];
    ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
    DoorStart start;
    start.fds = {{0, toDoor[0]}, {1, fromDoor[1]}};
    if (c.errIsPipe) start.fds[2] = err[1];
    DoorProcess door;
    ASSERT_TRUE(door.Start(home, start));
    close(toDoor[0]);
    close(fromDoor[1]);
    close(err[1]);
    CallerChannel caller(fromDoor[0], toDoor[1]);
    if (c.toCaller == kTitlePrompt) {
      ASSERT_TRUE(caller.WaitFor(kTitlePrompt));
      caller.Send("\rQ");
    } else if (!c.toCaller.empty()) {
      EXPECT_TRUE(caller.WaitFor(c.toCaller));
    }
    EXPECT_EQ(door.Wait(kPatienceMs), 0);
    const std::string onStderr = c.errIsPipe ? Drained(err[0]) : door.Err();
    if (c.onStderr.empty()) EXPECT_EQ(onStderr, "");
    else EXPECT_NE(onStderr.find(c.onStderr), std::string::npos) << onStderr;
    close(err[0]);
    close(fromDoor[0]);
    close(toDoor[1]);
  }
}

}  // namespace
