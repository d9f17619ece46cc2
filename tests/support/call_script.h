#pragma once
// A caller's way through the door as a small table: each step waits for a text and then types
// its keys. The ways many tests take (to the menu, out through Quit, a one-line note up to the
// alias question) are written once here.
#include <string>
#include <vector>

#include "support/door_prompts.h"
#include "support/patience.h"

struct CallStep {
  std::string awaited;
  std::string typed;  // sent once the awaited text has come ("": nothing)
};

// Walks the steps on a caller's line (a CallerChannel or a ScreenSession); the awaited text
// that did not come in time, or "" when the caller got to the end.
template <class CallerLine>
std::string Walk(CallerLine& line, const std::vector<CallStep>& steps,
                 int timeoutMs = kPatienceMs) {
  for (const CallStep& step : steps) {
    if (!line.WaitFor(step.awaited, timeoutMs)) return step.awaited;
    if (!step.typed.empty()) line.Send(step.typed);
  }
  return "";
}

// From the title screen to the main menu.
inline const std::vector<CallStep> kToTheMenu = {{kTitlePrompt, "\r"}, {kMenuPrompt, ""}};
// From the title screen through Quit to the farewell.
inline const std::vector<CallStep> kInAndOut = {
    {kTitlePrompt, "\r"}, {kMenuPrompt, "Q"}, {kFarewell, ""}};
// From the title screen to the alias question, a one-line note written and saved.
inline std::vector<CallStep> NoteUpToTheAlias(const std::string& line) {
  return {{kTitlePrompt, "\r"},
          {kMenuPrompt, "e"},
          {kFirstLinePrompt, line + "\r\r"},
          {kSavePrompt, "y"},
          {kAliasPrompt, ""}};
}
