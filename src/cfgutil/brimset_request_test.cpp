/*
 * Passes argument lists through the real parser with BrimSet's own rules and checks the request or
 * the refusal that comes out. The first test covers what each accepted line sets, the second the
 * exact wording of each refusal.
 */
#include "cfgutil/brimset_request.h"

#include <gtest/gtest.h>

#include "common/common_unit.h"

namespace brimset {

using common::InitCommonUnit;

namespace {

using Mode = BrimSetRequest::Mode;

class BrimSetRequestTest : public ::testing::Test {
 protected:
  // The rules contain the program's name and version, so these must be set before
  // BrimSetCommandLine is called.
  BrimSetRequestTest() { InitCommonUnit(); }
  std::optional<std::string> Read(const std::vector<std::string>& args, BrimSetRequest* r) {
    plat::CommandLine line = plat::ParseCommandLine(args, BrimSetCommandLine());
    // Each line here has to get past the parser; the refusals under test come from
    // ReadBrimSetRequest alone.
    EXPECT_EQ(line.action, plat::CommandLine::Action::kRun);
    return ReadBrimSetRequest(line, r);
  }
};

TEST_F(BrimSetRequestTest, EachCommandAndItsHome) {
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::optional<std::string> home;
    std::vector<std::string> settings;
  };
  // Settings may stand before --set as well as after it, and they keep their order.
  const Case cases[] = {
      {{}, Mode::kFullScreen, std::nullopt, {}},
      {{"--home=/bbs/door"}, Mode::kFullScreen, "/bbs/door", {}},
      {{"--show", "--home=/h"}, Mode::kShow, "/h", {}},
      {{"--set", "BbsName=My BBS", "MaxMsgLength=5"},
       Mode::kSet,
       std::nullopt,
       {"BbsName=My BBS", "MaxMsgLength=5"}},
      {{"PickAlias=NO", "--set"}, Mode::kSet, std::nullopt, {"PickAlias=NO"}},
      {{"--list-notes"}, Mode::kListNotes, std::nullopt, {}},
      {{"--remove-note=12"}, Mode::kRemoveNote, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    // A new request for each case, so nothing from the one before can satisfy a check.
    BrimSetRequest r;
    EXPECT_EQ(Read(c.args, &r), std::nullopt) << c.args.size();
    EXPECT_EQ(r.mode, c.mode) << c.args.size();
    EXPECT_EQ(r.home, c.home);
    EXPECT_EQ(r.settings, c.settings);
    // Only this mode fills in the number; in the others it stays -1.
    if (c.mode == Mode::kRemoveNote) EXPECT_EQ(r.note, 12);
  }
}

TEST_F(BrimSetRequestTest, WhatCannotBeRunIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string refusal;
  };
  // In the --list-notes case the refusal names --show first, although it was typed second.
  const Case cases[] = {
      {{"Brimlet.Cfg"}, "unexpected argument Brimlet.Cfg"},
      {{"--show", "BbsName=x"}, "unexpected argument BbsName=x"},
      {{"--set"}, "--set needs one Name=Value or more"},
      {{"--show", "--set", "A=1"}, "--show and --set cannot be given together"},
      {{"--list-notes", "--show"}, "--show and --list-notes cannot be given together"},
      {{"--remove-note=x"}, "--remove-note=x: not a note number"},
      {{"--remove-note=-1"}, "--remove-note=-1: not a note number"},
      {{"--remove-note="}, "--remove-note=: not a note number"},
  };
  for (const Case& c : cases) {
    BrimSetRequest r;
    EXPECT_EQ(Read(c.args, &r), c.refusal);
  }
}

}  // namespace

}  // namespace brimset
