#include "door/title_screen.h"

#include <gtest/gtest.h>

#include "support/door_test_util.h"

namespace door {

namespace {

using door_test::DoorRun;
using door_test::WithoutAnsi;

TEST(TitleScreen, ShowsTheLogoAndWaitsForEnterAlone) {
  DoorRun run;
  // The carriage return comes last, so the wait must pass over letters, space, escape and line
  // feed first.
  run.caller().When("Enter", "abc \x1b\n\r");
  run.caller().When("Read Current Message", "Q");
  ASSERT_EQ(run.Run(), 0);
  std::string text = WithoutAnsi(run.caller().Sent());
  // The first rule of 79 line characters marks the top; the logo begins two line ends after it.
  std::size_t title = text.find(std::string(79, '\xC4'));
  ASSERT_NE(title, std::string::npos);
  // The seven logo rows start at columns 14, 15, 15, 14, 15, 15 and 16.
  std::size_t at = text.find("\r\n\r\n", title) + 4;
  for (int start : {14, 15, 15, 14, 15, 15, 16}) {
    std::size_t end = text.find("\r\n", at);
    std::string row = text.substr(at, end - at);
    EXPECT_EQ(row.find_first_not_of(' '), static_cast<std::size_t>(start - 1)) << row;
    at = end + 2;
  }
  // 13 characters centred on 80 columns leave 34 spaces before them.
  EXPECT_NE(text.find(std::string(34, ' ') + "Brimlet v0.60\r\n"), std::string::npos);
  // Every key but Enter is ignored: the menu follows the prompt at once.
  std::size_t prompt = text.find("                           Press [Enter] To Continue: ");
  ASSERT_NE(prompt, std::string::npos);
  std::size_t menu = text.find("Select A Menu Option", prompt);
  ASSERT_NE(menu, std::string::npos);
  EXPECT_EQ(text.substr(prompt, menu - prompt).find("abc"), std::string::npos);
}

}  // namespace

}  // namespace door
