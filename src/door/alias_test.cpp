/*
 * Drives the alias questions through a simulated caller link: each test sets the configuration and
 * door state, types the keys ahead, calls ChooseAlias, and checks the returned alias and often the
 * text shown. The fixture starts with both questions switched off and scanning on, so a test
 * enables just the questions it needs.
 */
#include "door/alias.h"

#include <gtest/gtest.h>

#include "support/note_editor_fixture.h"

namespace door {

using common::Config;

namespace {

class AliasTest : public NoteScenario {
 protected:
  void SetUp() override {
    // The base set-up comes first, so that the settings below have the last word.
    NoteScenario::SetUp();
    Config.PickAlias = 0;
    Config.GetRaAlias = 0;
    Config.CheckAlias = 1;
    // The empty entry matters: an empty string is found inside every alias, so if it were not
    // skipped even "Phantom" would be refused.
    DoorState.AliasList = {"", "sysop"};
    DoorState.HaveAliasList = true;
  }
};

TEST_F(AliasTest, OffersTheBbsAliasOnlyWhenThereIsOneAndItDiffersFromTheName) {
  const struct {
    bool exitInfo;
    std::string bbsAlias, keys, alias;
    bool offered;
  } cases[] = {
      {false, "Ghost", "Y", "", false},           // no EXITINFO.BBS, no question
      {true, "John Doe", "Y", "", false},         // the same as FullName
      {true, "", "Y", "", false},                 // a BBS package that keeps no alias
      {true, "JOHN DOE", "Y", "JOHN DOE", true},  // letter case counts
      {true, "Ghost", "\ry", "Ghost", true},      // Enter alone is no answer
      {true, "Ghost", "N", "", true},
  };
  // The pick question stays off, so answering N here ends with no alias at all.
  Config.GetRaAlias = 1;
  for (const auto& c : cases) {
    DoorState.HaveExitInfo = c.exitInfo;
    DoorState.BbsAlias = c.bbsAlias;
    link_->ClearSent();
    link_->PurgeInput();  // keys no question took
    link_->Type(c.keys);
    EXPECT_EQ(ChooseAlias(), c.alias) << c.bbsAlias;
    // The whole prompt is searched for, alias included; for an empty alias that means "()".
    EXPECT_EQ(Shown().find("Would you like to use your BBS Alias (" + c.bbsAlias + ")? (y/N) : ") !=
                  std::string::npos,
              c.offered)
        << c.bbsAlias;
  }
}

TEST_F(AliasTest, AcceptingTheBbsAliasSkipsThePickQuestion) {
  Config.GetRaAlias = 1;
  Config.PickAlias = 1;
  DoorState.HaveExitInfo = true;
  DoorState.BbsAlias = "Ghost";
  link_->Type("Y");
  EXPECT_EQ(ChooseAlias(), "Ghost");
  // The pick question is enabled but asked only while the alias is still empty.
  EXPECT_EQ(Shown().find("pick an alias"), std::string::npos);
}

TEST_F(AliasTest, PickedAliasIsCheckedBelowSysopLevel) {
  const struct {
    std::string typed, alias;
    bool sysop, refused;
  } cases[] = {
      {"Phantom", "Phantom", false, false},
      {"", "John Doe", false, false},         // an empty answer gives the real name
      {"TheSysop", "John Doe", false, true},  // an entry anywhere in the alias
      {"SYSOP2", "John Doe", false, true},
      {"sYSTEM oPERATOR", "John Doe", false, true},  // the configured SysopName
      {"TheSysop", "TheSysop", true, false},         // a sysop's alias is never scanned
  };
  Config.PickAlias = 1;
  for (const auto& c : cases) {
    // The sysop case sits exactly on the limit: scanning applies strictly below SysopSecurity, so
    // an equal level is exempt.
    DoorState.SecurityLevel = c.sysop ? Config.SysopSecurity : 100;
    link_->ClearSent();
    // Y answers the pick question as a single key without Enter; the return ends the alias field.
    link_->Type("Y" + c.typed + "\r");
    EXPECT_EQ(ChooseAlias(), c.alias) << c.typed;
    const std::string shown = Shown();
    // An empty answer is scanned too: it has already become "John Doe" by then, and passes.
    EXPECT_EQ(shown.find("Scanning alias..") != std::string::npos, !c.sysop) << c.typed;
    EXPECT_EQ(shown.find(" You have chosen an unacceptable alias, using your real name!") !=
                  std::string::npos,
              c.refused)
        << c.typed;
  }
}

TEST_F(AliasTest, WithoutAnAliasFileTheSysopNameIsStillRefused) {
  Config.PickAlias = 1;
  DoorState.AliasList.clear();
  DoorState.HaveAliasList = false;
  link_->Type("Ysystem operator\r");
  EXPECT_EQ(ChooseAlias(), "John Doe");
  // With scanning off, the very answer refused above is accepted as typed.
  Config.CheckAlias = 0;
  link_->Type("Ysystem operator\r");
  EXPECT_EQ(ChooseAlias(), "system operator");
}

TEST_F(AliasTest, DecliningBothQuestionsLeavesNoAlias) {
  Config.GetRaAlias = 1;
  Config.PickAlias = 1;
  DoorState.HaveExitInfo = true;
  DoorState.BbsAlias = "Ghost";
  // One key for each question: the first n leaves the alias empty, which is what lets the second
  // question appear.
  link_->Type("nn");
  EXPECT_EQ(ChooseAlias(), "");
}

}  // namespace

}  // namespace door
