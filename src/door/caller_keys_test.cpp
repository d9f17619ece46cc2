#include "door/caller_keys.h"

#include <gtest/gtest.h>

#include "support/door_test_util.h"
#include "support/note_editor_fixture.h"

namespace door {

using driver::DriverState;
using driver::DriverStateRecord;
using driver::LostCarrierExit;
using driver::RemoteCharReady;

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

// A caller who comes with no time left is stopped at the first wait, the title screen, with the
// driver's time-limit message: every wait is one of GetKey's.
TEST(CallerKeys, ACallerWithNoTimeLeftIsStoppedAtTheTitle) {
  for (const char* minutes : {"0", "-5"}) {
    DoorRun run;
    run.dorinfo().minutes = minutes;
    EXPECT_EQ(run.Run(), 0) << minutes;
    const std::string shown = WithoutAnsi(run.caller().Sent());
    EXPECT_NE(shown.find("To Continue:"), std::string::npos) << minutes;
    EXPECT_NE(shown.find("\r\n* Daily time limit has been exceeded!"), std::string::npos)
        << minutes << shown;
    EXPECT_EQ(shown.find("Make A Selection"), std::string::npos) << minutes;
  }
}

// Every wait takes its keys through the driver's GetKey, whichever side they come from: a local
// key wins over the caller's in the same pass, a local extended key is taken whole and gives 0,
// a caller's NUL gives 0 at a prompt and is passed over in the editor, and a caller's key
// sequence comes as Esc with its bytes, which a local Esc after it does not carry.
class CallerKeysTest : public NoteScenario {};

TEST_F(CallerKeysTest, EveryWaitTakesItsKeysThroughGetKey) {
  using plat::kScanUp;
  const struct {
    const char* what;
    KeyWait wait;
    std::string local;  // typed at the keyboard first; "\0" + scan code: an extended key
    std::string remote;
    std::vector<std::pair<int, std::string>> keys;  // each wait's key and its sequence
  } cases[] = {
      {"local first at a prompt", KeyWait::kPrompt, "a", "b", {{'a', ""}, {'b', ""}}},
      {"local first in the editor", KeyWait::kEditorLine, "a", "b", {{'a', ""}, {'b', ""}}},
      {"extended key at a prompt", KeyWait::kPrompt, std::string(1, '\0') + char(kScanUp), "x",
       {{0, ""}, {'x', ""}}},
      {"extended key in the editor", KeyWait::kEditorLine,
       std::string(1, '\0') + char(kScanUp), "x", {{0, ""}, {'x', ""}}},
      {"caller's NUL at a prompt", KeyWait::kPrompt, "", std::string(1, '\0') + "x",
       {{0, ""}, {'x', ""}}},
      {"caller's NUL in the editor", KeyWait::kEditorLine, "", std::string(1, '\0') + "x",
       {{'x', ""}}},
      {"a sequence, then a local Esc", KeyWait::kPrompt, "", "\x1b[A",
       {{27, "\x1b[A"}, {27, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pc_.simKeyboard().Type(c.local);
    link_->Type(c.remote);
    const DriverStateRecord before = DriverState;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      if (i == 1 && c.keys[0].first == 27) pc_.simKeyboard().Type("\x1b");
      EXPECT_EQ(WaitForCallerKey(c.wait), static_cast<char>(c.keys[i].first)) << i;
      EXPECT_EQ(TakenSequence(), c.keys[i].second) << i;
    }
    // The wait's hooks are the program's again once it has its key.
    EXPECT_EQ(DriverState.OnKeyWait, before.OnKeyWait);
    EXPECT_EQ(DriverState.OnCarrierLost, before.OnCarrierLost);
    EXPECT_EQ(DriverState.LocalKeyFilter, before.LocalKeyFilter);
    EXPECT_EQ(DriverState.RemoteKeyFilter, before.RemoteKeyFilter);
    EXPECT_FALSE(pc_.simKeyboard().KeyPressed());
    EXPECT_FALSE(RemoteCharReady());
  }
}

// A line that drops while the door sleeps in a wait ends the call the door's way at every kind
// of wait, though GetKey's own carrier test finds it: the sysop reads "Carrier LOST! Program
// Aborted!", not the driver's "* Lost Carrier!".
class HangsUpLater : public sim::SimLink {
 public:
  explicit HangsUpLater(plat::Clock& clock) : clock_(clock) {}
  bool Carrier() override { return clock_.MonotonicMs() < dropMs_ && sim::SimLink::Carrier(); }
  int64_t dropMs_ = INT64_MAX;

 private:
  plat::Clock& clock_;
};

class HangUpTest : public NoteScenario {
 protected:
  void AttachCaller() override {
    auto link = std::make_unique<HangsUpLater>(pc_.clock());
    hangsUp_ = link.get();
    link_ = link.get();
    pc_.AttachLink(std::move(link));
  }
  HangsUpLater* hangsUp_ = nullptr;
};

TEST_F(HangUpTest, AHangUpWhileWaitingEndsTheCallTheDoorsWay) {
  for (const KeyWait wait : {KeyWait::kPrompt, KeyWait::kEditorLine}) {
    SCOPED_TRACE(wait == KeyWait::kPrompt ? "prompt" : "editor line");
    // The abort clears the local screen after its second's pause: the keyboard notes what the
    // screen showed meanwhile.
    pc_.simKeyboard().When("Carrier LOST! Program Aborted!", "A");
    hangsUp_->dropMs_ = pc_.clock().MonotonicMs() + 5000;
    EXPECT_THROW(WaitForCallerKey(wait), plat::ProgramExit);
    EXPECT_GE(pc_.clock().MonotonicMs(), hangsUp_->dropMs_);
    ASSERT_TRUE(pc_.simKeyboard().KeyPressed());
    EXPECT_EQ(pc_.simKeyboard().TakeKey(), 'A');
    EXPECT_EQ(DriverState.OnCarrierLost, LostCarrierExit);  // the wait's hook is gone again
    hangsUp_->dropMs_ = INT64_MAX;
  }
}

}  // namespace

}  // namespace door
