// The three programs' command lines: --help and --version answer on the standard output and
// touch nothing; an option none of them knows is refused with exit code 2.
#include <gtest/gtest.h>

#include <filesystem>

#include "sim/sim_platform.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace {

// Runs the built programs as child processes in a temporary directory and checks the exit code,
// both output streams and that the directory is still empty. Each test gets a fresh directory, but
// the cases inside one test share it, so a file left by one case fails the later ones too.
class CommandLineE2e : public ::testing::Test {
 protected:
  ProcessResult Run(const std::string& program, const std::vector<std::string>& args) {
    ProcessOptions options;
    options.workDir = dir_;
    options.args = args;
    // QUVEL names the same directory as the working directory, so a file created through either
    // path shows up in DirectoryEmpty().
    options.env = {"QUVEL=" + dir_, "RA="};
    return RunProcess(BuiltProgram(program), options);
  }
  bool DirectoryEmpty() const { return std::filesystem::is_empty(dir_); }

  // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
  // its path from tmp_.
  TempDir tmp_{"brim_command_line_e2e_"};
  std::string dir_ = tmp_.Path();
};

TEST_F(CommandLineE2e, HelpAndVersionAnswerAndTouchNothing) {
  struct Case {
    std::string program, arg, startsWith;
  };
  const Case cases[] = {
      {"brimlet", "--help", "Usage: brimlet [/D:dir | -D:dir] [--home=DIR] [--link=SPEC]"},
      {"brimlet", "-h", "Usage: brimlet "},
      {"brimlet", "--version", "Brimlet 0.60\n"},
      {"brimset", "--help", "Usage: brimset "},
      {"brimset", "-h", "Usage: brimset "},
      {"brimset", "--version", "brimset (Brimlet) 0.60\n"},
      {"brimconv", "--help", "Usage: brimconv "},
      {"brimconv", "--version", "brimconv (Brimlet) 0.60\n"},
  };
  for (const Case& c : cases) {
    ProcessResult result = Run(c.program, {c.arg});
    EXPECT_EQ(result.exitCode, 0) << c.program << " " << c.arg;
    // rfind from position 0 can match only at the very start, so this is a prefix test and further
    // text may follow.
    EXPECT_EQ(result.out.rfind(c.startsWith, 0), 0u) << c.program << " " << c.arg << result.out;
    EXPECT_EQ(result.err, "") << c.program << " " << c.arg;
    EXPECT_TRUE(DirectoryEmpty()) << c.program << " " << c.arg;
  }
}

TEST_F(CommandLineE2e, UnknownOptionsAreRefused) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string firstLine;
  };
  // A valid /D: before the unknown option does not save the run, and --frobnicate=1 is reported
  // without its "=1".
  const Case cases[] = {
      {"brimlet", {"/D:" + dir_, "--frobnicate"}, "brimlet: unknown option --frobnicate\n"},
      {"brimlet", {"-x"}, "brimlet: unknown option -x\n"},
      {"brimset", {"-x"}, "brimset: unknown option -x\n"},
      {"brimset", {"Brimlet.Cfg"}, "brimset: unexpected argument Brimlet.Cfg\n"},
      {"brimconv", {"--frobnicate=1"}, "brimconv: unknown option --frobnicate\n"},
  };
  for (const Case& c : cases) {
    ProcessResult result = Run(c.program, c.args);
    EXPECT_EQ(result.exitCode, 2) << c.firstLine;
    // The usage text must follow the complaint directly, as in "brimset: unknown option -x",
    // newline, "Usage: brimset ".
    EXPECT_EQ(result.err.rfind(c.firstLine + "Usage: " + c.program + " ", 0), 0u) << result.err;
    EXPECT_EQ(result.out, "") << c.firstLine;
    EXPECT_TRUE(DirectoryEmpty()) << c.firstLine;
  }
}

}  // namespace
