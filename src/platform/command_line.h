#pragma once
// A program's command line: the options it knows ("--link=SPEC", "--check"), the DOS-style
// parameters the door has always taken ("/D:dir", "-D:dir"), and the answers every program gives
// before it touches a file or the terminal: --help and -h print the usage, --version the
// version, both on the standard output with exit code 0; anything it does not know is refused
// with one line naming it, then the usage, on the standard error with exit code 2.
//
// A program adds an option by adding it to its ProgramOptions and reading it from the parsed
// CommandLine: nothing else changes.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct OptionRule {
  std::string name;            // as typed, "--link"
  bool takesValue = false;     // given as "--link=SPEC"; a flag takes no "="
  bool valueOptional = false;  // with takesValue: given alone too ("--watch", "--watch=1")
};

struct ProgramOptions {
  std::string program;              // the name that starts a refusal: "brimlet: unknown option -x"
  std::string usage;                // the text of --help, ending in a line end
  std::string version;              // the line of --version, without its line end
  std::vector<OptionRule> options;  // beyond --help, -h and --version
  // Arguments that start with "/", or with "-" and a letter and ":" ("-D:dir"), are the
  // program's DOS-style parameters, as are plain words; without this any of them is refused.
  bool dosParameters = false;
};

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kRefuse };
  Action action = Action::kRun;
  std::string refusal;                         // kRefuse: why, without the program's name
  std::map<std::string, std::string> options;  // given options by name; "" for a flag
  std::vector<std::string> parameters;         // the DOS-style parameters, in order

  bool Has(const std::string& name) const { return options.count(name) != 0; }
  // The value of an option given as "--name=VALUE" (the last one given), or nothing.
  std::optional<std::string> Value(const std::string& name) const;
};

// The usage lines of --help, -h and --version, which every program answers, with their
// descriptions starting at that column (from 1), as a program's other options are laid out.
std::string StandardOptionsUsage(int descriptionColumn);

// Reads the arguments after the program name. The first --help, --version or refusal decides;
// an option given twice keeps its last value.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const ProgramOptions& rules);

// main()'s first step: parses argc/argv; answers --help, --version or a refusal as said above
// and returns the exit code for main() to return, or nothing when the program is to run.
std::optional<int> AnswerCommandLine(int argc, char** argv, const ProgramOptions& rules,
                                     CommandLine* line);

}  // namespace plat
