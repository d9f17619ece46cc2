#pragma once
// What BrimSet is asked to do by its command line: the full-screen program, or one of the
// commands for scripts, each on the home --home names (setup_home.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace brimset {

struct BrimSetRequest {
  enum class Mode { kFullScreen, kShow, kSet, kListNotes, kRemoveNote };
  Mode mode = Mode::kFullScreen;
  std::optional<std::string> home;    // --home's value
  std::vector<std::string> settings;  // --set's "Name=Value" words, in order
  int64_t note = -1;                  // --remove-note's number
};

// BrimSet's command line; the program identity is set before. Words that are no option are
// taken only as the settings of --set.
plat::ProgramOptions BrimSetCommandLine();

// The request of a command line parsed with those rules, or why it cannot be run (one line,
// without the program's name), for a refusal with exit code 2.
std::optional<std::string> ReadBrimSetRequest(const plat::CommandLine& line,
                                              BrimSetRequest* request);

}  // namespace brimset
