#include "door/caller_keys.h"

#include <gtest/gtest.h>

#include "support/door_test_util.h"

namespace {

using door_test::DoorRun;
using door_test::WithoutAnsi;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Ten minutes without a key end the call at every wait as the driver's inactivity exit does,
// with its bells at the start of the last minute; the door's own pauses on the way there take
// a few seconds of the run.
TEST(CallerKeys, AnIdleCallerIsEndedAfterTenMinutesAtEveryWait) {
  const struct {
    const char* wait;
    std::vector<std::pair<std::string, std::string>> script;  // when on the screen, type
    std::string lastScreen;                                     // what the wait shows
  } cases[] = {
      {"title", {}, "To Continue"},
      {"menu", {{"To Continue", "\r"}}, "Make A Selection"},
      {"yes/no", {{"To Continue", "\r"}, {"Make A Selection", "L"}}, "(Y/N)"},
      {"editor line", {{"To Continue", "\r"}, {"Make A Selection", "E"}}, "[01]->"},
      {"answer field",
       {{"To Continue", "\r"}, {"Make A Selection", "E"}, {"[01]-> ", "hi\r\r"}, {"Save", "E"}},
       "Which Line Number?"},
  };
  for (const auto& c : cases) {
    DoorRun run;
    run.config().AllowDisconnect = 1;
    for (const auto& [shown, keys] : c.script) run.keys().When(shown, keys);
    EXPECT_EQ(run.Run(), 0) << c.wait;
    EXPECT_NE(run.Screen().find(c.lastScreen), std::string::npos) << c.wait << run.Screen();
    const std::string sent = run.caller().Sent();
    const std::size_t bells = sent.find("\a\a\a");
    const std::size_t end = sent.find("\r\n* Keyboard inactivity timeout!");
    ASSERT_NE(end, std::string::npos) << c.wait << ": " << WithoutAnsi(sent);
    EXPECT_LT(bells, end) << c.wait;
    EXPECT_EQ(Count(sent, "\a"), 3u) << c.wait;
    const int64_t ranMs = run.pc().clock().MonotonicMs();
    EXPECT_GE(ranMs, 600000) << c.wait;
    EXPECT_LT(ranMs, 610000) << c.wait;
    // The log says no more than that the caller ran the door.
    EXPECT_EQ(Count(run.Log(), "\r\n"), 4u) << c.wait << ": " << run.Log();
  }
}

// Any key, even one the wait ignores, shows that the caller is there.
TEST(CallerKeys, AKeyStartsTheTenMinutesAgain) {
  DoorRun run;
  run.keys().When("To Continue", "\r");
  run.caller().When("\a\a\a", "x");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(Count(run.caller().Sent(), "\a\a\a"), 2u);
  const int64_t ranMs = run.pc().clock().MonotonicMs();
  EXPECT_GE(ranMs, 1140000);
  EXPECT_LT(ranMs, 1150000);
}

}  // namespace
