/*
 * Picks the verb and adverb that go with a note. ChooseExpressions always draws a pair first and
 * lets the caller replace it if the configuration allows; UsedExpressions then decides whether
 * that pair or a plain "says" is used. The UserDefined flag carries the caller's choice from one
 * to the other.
 */
#include "door/expressions.h"

#include "common/config.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "door/carrier_check.h"
#include "door/input_field.h"
#include "platform/platform.h"

namespace door {

using common::Config;
using common::LowerCase;
using common::SetColour;

// The size is fixed by hand here and in the header: a word removed without lowering it leaves an
// empty entry that can be drawn.
const std::array<std::string_view, 27> kVerbs = {
    "murmurs", "spits",   "declairs", "demands",      "whispers",  "shouts",    "hurls",
    "cries",   "utters",  "recites",  "affirms",      "mentions",  "expresses", "barks",
    "whines",  "gurgles", "chokes",   "regurgitates", "snorts",    "burps",     "sings",
    "spews",   "yodles",  "barfs",    "prays",        "renounces", "begs"};

const std::array<std::string_view, 31> kAdverbs = {
    "affectionally", "passionately", "gayly",        "painfully",  "happily",      "sadly",
    "aggressively",  "assertively",  "angrily",      "sleepily",   "forcibly",     "actively",
    "admirably",     "fearfully",    "timidly",      "boldly",     "courageously", "anguishly",
    "distressfully", "easily",       "hostily",      "alarmingly", "sheepishly",   "repulsively",
    "joyfully",      "quietly",      "ambishiously", "hungrily",   "zestfully",    "unconciously",
    "artificially"};

namespace {

constexpr int kAdverbWidth = 20;
constexpr int kVerbWidth = 30;

std::string AskWord(const std::string& prompt, int width) {
  std::string answer;
  // Only a non-empty answer ends the loop, so CheckCarrier is called before every read.
  while (answer.empty()) {
    ShowPrompt(prompt);
    SetColour(Config.ColorMessageText);
    CheckCarrier();
    answer = InputField(width);
  }
  return answer;
}

}  // namespace

Expressions RandomExpressions() {
  plat::Platform& pc = plat::Pc();
  const plat::DosDateTime now = pc.clock().Now();
  // The seed is the hundredths of a second since midnight: 12:30:15.50 gives 4501550. Each call
  // reseeds the generator.
  pc.Randomize(static_cast<uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 100 +
                                     now.hundredths));
  Expressions drawn;
  // Indexing is unchecked, so Random(n) has to stay within 0 to n - 1.
  drawn.Verb = kVerbs[static_cast<std::size_t>(pc.Random(static_cast<int>(kVerbs.size())))];
  drawn.Adverb = kAdverbs[static_cast<std::size_t>(pc.Random(static_cast<int>(kAdverbs.size())))];
  return drawn;
}

Expressions ChooseExpressions() {
  Expressions chosen = RandomExpressions();
  // With DefinedEmotion at 0 the question is not even asked.
  if (Config.DefinedEmotion != 0 &&
      AskYesNo("Would you like to define your own expressions? (y/N): ")) {
    chosen.Adverb = LowerCase(AskWord("Enter Adverb ONLY (Eg. Drunkenly): ", kAdverbWidth));
    chosen.Verb = LowerCase(AskWord("Enter Verb ONLY (Eg. Slurs): ", kVerbWidth));
    chosen.UserDefined = true;
  }
  return chosen;
}

Expressions UsedExpressions(const Expressions& drawn) {
  if (drawn.UserDefined || Config.RandomExpressions != 0) return drawn;
  // Both words are replaced, so no drawn adverb is left beside "says".
  return Expressions{"says", "", false};
}

}  // namespace door
