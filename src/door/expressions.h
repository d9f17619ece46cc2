#pragma once
// The expression a saved note is signed with, "<alias> happily murmurs:": a verb and an adverb
// drawn from two fixed tables, or a pair the caller types.
#include <array>
#include <string>
#include <string_view>

namespace door {

// The tables, numbered from 1 as they are drawn. The words are used exactly as listed.
extern const std::array<std::string_view, 27> kVerbs;
extern const std::array<std::string_view, 31> kAdverbs;

struct Expressions {
  std::string Verb;          // up to 35 characters (30 are stored)
  std::string Adverb;        // up to 35 characters (30 are stored)
  bool UserDefined = false;  // the caller typed this pair
};

// Seeds the random generator from the time of day and draws a verb (1 to 27) and an adverb
// (1 to 31).
Expressions RandomExpressions();

// The random pair, then, with DefinedEmotion on and Y to the question, the caller's own pair,
// asked again while empty and lower-cased (A to Z only).
Expressions ChooseExpressions();

// The pair the "says" line and the record use: the pair itself when the caller typed it or
// RandomExpressions is on, otherwise the verb "says" and no adverb.
Expressions UsedExpressions(const Expressions& drawn);

}  // namespace door
