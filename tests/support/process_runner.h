#pragma once
// Runs a built program as a child process in a directory of its own choosing, with no terminal:
// standard input from /dev/null, standard output and error collected.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/patience.h"

struct ProcessOptions {
  std::string workDir;                // the child's current directory
  std::vector<std::string> args;      // after the program name
  std::vector<std::string> env;       // NAME=value entries added to the inherited environment
  std::optional<long> fileSizeLimit;  // RLIMIT_FSIZE in bytes; SIGXFSZ is ignored, so writes fail
  std::optional<uid_t> runAsUser;     // drop to this user (and its group id) before exec; a copy
                                      // of the program that the user can reach is run
  int timeoutMs = kPatienceMs;
};

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit by itself (killed by a signal or timed out)
  std::string out;
  std::string err;
};

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options);

// The path of a program built into the build directory, e.g. BuiltProgram("brimconv").
std::string BuiltProgram(const std::string& name);
