#pragma once
// The door's prompts as its caller reads them (colours taken out), for the tests and benchmarks
// that wait for them before they type.
#include <string>

inline const std::string kTitlePrompt = "To Continue: ";
inline const std::string kMenuPrompt = "Make A Selection: ";
inline const std::string kHangUpPrompt = "(Y/N) : ";
inline const std::string kNotePrompt = "Press ENTER to continue: ";
inline const std::string kFirstLinePrompt = "[01]-> ";
inline const std::string kLinePrompt = "]-> ";  // any line of the note editor
inline const std::string kSavePrompt = "Save (Y/n) Or (E)dit Line: ";
inline const std::string kAliasPrompt = "Would you like to pick an alias? (y/N) : ";
inline const std::string kFarewell = "Thank You For Using";
