#include "door/check_report.h"

#include <gtest/gtest.h>

namespace door {

namespace {

// A file-system name on the local screen: each character as the CP437 character it is, "?" for
// what CP437 lacks and for what is no UTF-8, so no name is shown as mojibake.
TEST(CheckReport, ShowsAFileSystemNameInTheScreensCodePage) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"/srv/bbs/door", "/srv/bbs/door"},
      {"Caf\xC3\xA9 Door", "Caf\x82 Door"},  // é
      {"\xE2\x94\x80\xC2\xBD", "\xC4\xAB"},  // ─ and ½
      {"Caf\xE9", "Caf?"},                   // Latin-1: no UTF-8
      {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},    // two characters CP437 lacks
      {"\xC3", "?"},                         // a character cut short
      {"\xC0\xAF", "??"},                    // an overlong "/"
      {"a\x1B[31m", "a?[31m"},               // no control byte reaches the terminal
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.name), c.shown) << c.name;
}

}  // namespace

}  // namespace door
