/*
 * Exercises the choice of the verb and adverb printed beside a note's author. The fixture's link
 * types the caller's answers, ChooseExpressions returns a pair with its UserDefined flag, and
 * UsedExpressions turns that pair into what the note will show. The global Config switches between
 * the cases, so a test sets the fields it depends on before it calls either function.
 */
#include "door/expressions.h"

#include <gtest/gtest.h>

#include <set>

#include "support/note_editor_fixture.h"

namespace door {

using common::Config;

namespace {

class ExpressionsTest : public NoteScenario {};

TEST_F(ExpressionsTest, EveryVerbAndAdverbIsDrawnOverManySaves) {
  Config.DefinedEmotion = 0;
  std::set<std::string> verbs, adverbs;
  for (int save = 0; save < 2000; ++save) {
    pc_.simClock().Advance(1370);  // a save takes its time
    const Expressions drawn = ChooseExpressions();
    EXPECT_FALSE(drawn.UserDefined);
    verbs.insert(drawn.Verb);
    adverbs.insert(drawn.Adverb);
  }
  // Comparing whole sets fails both for a listed word that was not drawn and for a drawn word that
  // is not listed.
  EXPECT_EQ(verbs, std::set<std::string>(kVerbs.begin(), kVerbs.end()));
  EXPECT_EQ(adverbs, std::set<std::string>(kAdverbs.begin(), kAdverbs.end()));
}

TEST_F(ExpressionsTest, TablesHoldTheWordsAsListed) {
  EXPECT_EQ(kVerbs.front(), "murmurs");
  EXPECT_EQ(kVerbs[17], "regurgitates");
  EXPECT_EQ(kVerbs.back(), "begs");
  EXPECT_EQ(kAdverbs.front(), "affectionally");
  EXPECT_EQ(kAdverbs[26], "ambishiously");
  EXPECT_EQ(kAdverbs.back(), "artificially");
}

TEST_F(ExpressionsTest, OwnPairIsAskedUntilGivenAndLowerCased) {
  Config.DefinedEmotion = 1;
  // The y alone answers the question, so the Enter after it is an empty adverb and the prompt
  // comes again. The Enter after Drunkenly's own does the same to the verb, which is why both
  // prompts are counted twice below.
  link_->Type("y\rDrunkenly\r\rSLURS\r");
  const Expressions own = ChooseExpressions();
  EXPECT_EQ(own.Adverb, "drunkenly");
  EXPECT_EQ(own.Verb, "slurs");
  EXPECT_TRUE(own.UserDefined);
  const std::string shown = Shown();
  auto count = [&](const std::string& text) {
    int n = 0;
    for (std::size_t at = 0; (at = shown.find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count("Would you like to define your own expressions? (y/N): "), 1);
  EXPECT_EQ(count("Enter Adverb ONLY (Eg. Drunkenly): "), 2);
  EXPECT_EQ(count("Enter Verb ONLY (Eg. Slurs): "), 2);
}

TEST_F(ExpressionsTest, DecliningKeepsTheRandomPair) {
  Config.DefinedEmotion = 1;
  link_->Type("N");
  const Expressions drawn = ChooseExpressions();
  EXPECT_FALSE(drawn.UserDefined);
  EXPECT_NE(std::find(kVerbs.begin(), kVerbs.end(), drawn.Verb), kVerbs.end());
}

TEST_F(ExpressionsTest, WithoutRandomExpressionsANoteSays) {
  const Expressions drawn{"murmurs", "happily", false}, own{"slurs", "drunkenly", true};
  Config.RandomExpressions = 0;
  EXPECT_EQ(UsedExpressions(drawn).Verb, "says");
  EXPECT_EQ(UsedExpressions(drawn).Adverb, "");
  // UserDefined is true here, so the caller's own pair survives the setting that turns a drawn
  // pair into a plain "says".
  EXPECT_EQ(UsedExpressions(own).Verb, "slurs");
  Config.RandomExpressions = 1;
  EXPECT_EQ(UsedExpressions(drawn).Verb, "murmurs");
  EXPECT_EQ(UsedExpressions(drawn).Adverb, "happily");
}

}  // namespace

}  // namespace door
