#include "platform/program_run.h"

#include <unistd.h>

#include <exception>
#include <string>

#include "platform/dos/errors.h"
#include "platform/standard_fds.h"

namespace plat {

int RunProgram(RealPlatform& pc, const std::function<void()>& body) {
  if (!pc.TerminalRefusal().empty()) {
    // Refused before anything was begun: the terminal is as it was found.
    std::string line = pc.TerminalRefusal() + "\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, line.data(), line.size());
    return 1;
  }
  int code = 0;
  std::string report;
  try {
    body();
  } catch (const ProgramExit& e) {
    code = e.code;
    report = e.report;
  } catch (const RunError& e) {
    code = e.code();
    report = e.Report();
  } catch (const std::exception& e) {
    // Not a DOS error: a fault of the program itself, reported as plainly as it can be.
    code = 255;
    report = std::string("Internal error: ") + e.what();
  }
  if (!report.empty()) pc.ShowReport(report);
  pc.RestoreMachine();
  if (!report.empty() && pc.ReportWantsStderr()) {
    report += '\n';
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, report.data(), report.size());
  }
  return code;
}

int RunOnRealPc(const RealPlatformOptions& options, const std::function<void()>& body) {
  OpenClosedStandardFds();
  auto pc = MakeRealPlatform(options);
  return RunProgram(*pc, body);
}

}  // namespace plat
