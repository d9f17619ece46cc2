#pragma once
// The program identity every banner shows and every derived file name starts from, the unit's
// start-up, and the orderly end of a program.
#include <string>

namespace common {

// Set once by InitCommonUnit and only read afterwards.
extern std::string ProgramName;     // at most 11 characters: "Brimlet"
extern std::string ProgramVersion;  // at most 60 characters: "0.60"
extern std::string ProgramAuthor;   // at most 60 characters: the credit in banners

constexpr std::size_t kProgramNameLen = 11, kProgramVersionLen = 60, kProgramAuthorLen = 60;

// Sets the identity and empties the in-memory configuration. Runs at program start-up, after
// DriverStartup and before the program's own main procedure.
void InitCommonUnit();

// Ends the program through the driver's DoorExit, with the driver's exit code.
[[noreturn]] void ShutDown();

}  // namespace common
