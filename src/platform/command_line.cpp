/*
 * Sorts a program's arguments into options and DOS-style parameters, and answers at once when the
 * program is not to run. AnswerCommandLine hands the arguments to ParseCommandLine, which goes
 * from left to right and stops at the first help, version or refusal; the resulting action then
 * selects the output and the exit code.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace plat {
namespace {

// "/anything" and "-X:anything" are DOS-style switches; "-x" and "--name" are options.
bool IsDosParameter(const std::string& arg) {
  // An empty argument and a plain word count as parameters too. "-D:" is one even with nothing
  // after the colon, while "-D" goes on to the option lookup.
  if (arg.empty() || arg[0] != '-') return true;
  return arg.size() >= 3 && std::isalpha(static_cast<unsigned char>(arg[1])) && arg[2] == ':';
}

// Starts from a fresh CommandLine, so options and parameters gathered before the refusal are
// dropped.
CommandLine Refused(std::string why) {
  CommandLine line;
  line.action = CommandLine::Action::kRefuse;
  line.refusal = std::move(why);
  return line;
}

}  // namespace

std::optional<std::string> CommandLine::Value(const std::string& name) const {
  auto found = options.find(name);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

std::string StandardOptionsUsage(int descriptionColumn) {
  auto line = [&](const std::string& option, const std::string& description) {
    std::string text = "  " + option;
    // Columns count from 1, so for column 20 the text is filled to 19 characters. A longer option
    // still gets one blank. The column must be at least 1, as the difference becomes unsigned.
    text.resize(std::max<std::size_t>(text.size() + 1, descriptionColumn - 1), ' ');
    return text + description + "\n";
  };
  return line("--help, -h", "this text") + line("--version", "the program's name and version");
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, const ProgramOptions& rules) {
  CommandLine line;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::kHelp;
      return line;
    }
    if (arg == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    }
    if (IsDosParameter(arg)) {
      if (!rules.dosParameters) return Refused("unexpected argument " + arg);
      line.parameters.push_back(arg);
      continue;
    }
    // Splits at the first "=", so "--link=a=b" has the value "a=b"; without one, substr takes the
    // whole argument as the name.
    size_t equals = arg.find('=');
    std::string name = arg.substr(0, equals);
    const OptionRule* option = nullptr;
    for (const OptionRule& known : rules.options) {
      if (known.name == name) option = &known;
    }
    if (option == nullptr) return Refused("unknown option " + name);
    if (option->takesValue && !option->valueOptional && equals == std::string::npos) {
      return Refused("option " + name + " needs a value: " + name + "=...");
    }
    if (!option->takesValue && equals != std::string::npos) {
      return Refused("option " + name + " takes no value: " + arg);
    }
    // "--watch" and "--watch=" both store an empty value, so the program cannot tell them apart.
    line.options[name] = equals == std::string::npos ? "" : arg.substr(equals + 1);
  }
  return line;
}

std::optional<int> AnswerCommandLine(int argc, char** argv, const ProgramOptions& rules,
                                     CommandLine* line) {
  *line = ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), rules);
  switch (line->action) {
    case CommandLine::Action::kRun: return std::nullopt;
    case CommandLine::Action::kHelp:
      std::fputs(rules.usage.c_str(), stdout);
      // The output is buffered, so a failed write may only show at the flush; it turns the exit
      // code into 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::kVersion:
      std::printf("%s\n", rules.version.c_str());
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::kRefuse:
      std::fprintf(stderr, "%s: %s\n%s", rules.program.c_str(), line->refusal.c_str(),
                   rules.usage.c_str());
      return 2;
  }
  return 2;
}

}  // namespace plat
