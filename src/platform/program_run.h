#pragma once
// How a program's main() runs on the real PC.
#include <functional>

#include "platform/real_platform.h"

namespace plat {

// Runs a program's body on the installed real PC and returns its exit code: that of a
// ProgramExit, or a run-time error's DOS error number after "Runtime error NNN: <what> (<file>)"
// has been shown on the local screen and, the terminal restored first, on the standard error
// stream unless that is the caller's channel; a ProgramExit's report, when it has one, is shown
// the same way. The machine is restored on every way out.
int RunProgram(RealPlatform& pc, const std::function<void()>& body);
// Both in one: what a main() calls.
int RunOnRealPc(const RealPlatformOptions& options, const std::function<void()>& body);

}  // namespace plat
