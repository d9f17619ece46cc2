/*
 * Runs ParseCommandLine against the rules of a small made-up program. One test goes through the
 * action and refusal text for single command lines, the other checks what is kept from a line that
 * is to run.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using Action = CommandLine::Action;

// One option with a value and one flag are enough to reach both refusals about "=".
ProgramOptions DoorLike() {
  ProgramOptions rules;
  rules.program = "door";
  rules.dosParameters = true;
  rules.options = {{"--link", true}, {"--check", false}};
  return rules;
}

TEST(CommandLineTest, ActionsAndRefusals) {
  struct Case {
    std::vector<std::string> args;
    bool dosParameters;
    Action action;
    std::string refusal;
  };
  // "-h" wins over the unknown option after it, while an unknown option before "--help" is refused
  // first. A lone "-" is too short for a DOS-style switch, so it is looked up as an option.
  const Case cases[] = {
      {{}, true, Action::kRun, ""},
      {{"/D:/bbs/node1", "-d:x", "-D:", "/Q", "word"}, true, Action::kRun, ""},
      {{"--help"}, true, Action::kHelp, ""},
      {{"-h", "--frobnicate"}, true, Action::kHelp, ""},
      {{"--version"}, false, Action::kVersion, ""},
      {{"--frobnicate", "--help"}, true, Action::kRefuse, "unknown option --frobnicate"},
      {{"-x"}, true, Action::kRefuse, "unknown option -x"},
      {{"-"}, true, Action::kRefuse, "unknown option -"},
      {{"--frob=1"}, true, Action::kRefuse, "unknown option --frob"},
      {{"--link"}, true, Action::kRefuse, "option --link needs a value: --link=..."},
      {{"--check=yes"}, true, Action::kRefuse, "option --check takes no value: --check=yes"},
      {{"/D:x"}, false, Action::kRefuse, "unexpected argument /D:x"},
      {{"Brimlet.Cfg"}, false, Action::kRefuse, "unexpected argument Brimlet.Cfg"},
  };
  for (const Case& c : cases) {
    // Each case starts from new rules, so its dosParameters setting does not carry over to the
    // next.
    ProgramOptions rules = DoorLike();
    rules.dosParameters = c.dosParameters;
    CommandLine line = ParseCommandLine(c.args, rules);
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.refusal, c.refusal) << shown;
  }
}

TEST(CommandLineTest, OptionsAndParametersAreKept) {
  CommandLine line = ParseCommandLine(
      {"--link=tcp:a:1", "/D:/bbs", "--check", "--link=listen:23=x", "-d:y"}, DoorLike());
  // Stops the test here on a refusal, since Refused returns no options or parameters to compare.
  ASSERT_EQ(line.action, Action::kRun);
  EXPECT_EQ(line.Value("--link"), "listen:23=x");  // the last one given, "=" and all
  EXPECT_TRUE(line.Has("--check"));
  EXPECT_EQ(line.Value("--check"), "");
  EXPECT_FALSE(line.Has("--home"));
  EXPECT_EQ(line.Value("--home"), std::nullopt);
  EXPECT_EQ(line.parameters, (std::vector<std::string>{"/D:/bbs", "-d:y"}));
  // A "=" with nothing after it satisfies takesValue, so the result is an empty string and not
  // nullopt.
  EXPECT_EQ(ParseCommandLine({"--link="}, DoorLike()).Value("--link"), "");
}

}  // namespace
}  // namespace plat
