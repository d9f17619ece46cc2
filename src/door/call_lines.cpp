/*
 * Gathers what is learned during a call in one file-wide record and turns it into two system log
 * lines. StartCallLines resets that record and opens the log, so it has to run before the others;
 * the small setters only store, and WriteCallEndLine reads the record at the end. The caller's
 * name and minutes are not kept here: they are read from DoorState when a line is written.
 */
#include "door/call_lines.h"

#include "door/door_state.h"
#include "driver/driver_state.h"
#include "platform/platform.h"

namespace door {

using driver::DriverState;

namespace {

struct Call {
  int64_t startMs = 0;
  bool started = false;  // the first line is written
  std::optional<int> node;
  std::string ending;
  int notesSaved = 0;
  std::string lateCharset;
} call;

std::string NodeText() { return call.node ? "node " + std::to_string(*call.node) : "node ?"; }

std::string CallerText() {
  return DoorState.FullName.empty() ? "caller unknown" : "caller " + DoorState.FullName;
}

}  // namespace

void StartCallLines(plat::SyslogFacility facility) {
  call = Call{};
  call.startMs = plat::Pc().clock().MonotonicMs();
  plat::Pc().OpenSystemLog("brimlet", facility);
}

void CallNodeIs(std::optional<int> node) { call.node = node; }

void WriteCallStartLine(const std::string& link, const std::string& charset) {
  // A second call writes nothing; the flag also tells WriteCallEndLine that it need not supply a
  // start line.
  if (call.started) return;
  call.started = true;
  plat::Pc().SystemLog("call start, " + NodeText() + ": " + CallerText() + ", link " + link +
                       ", character set " + charset + ", " + std::to_string(DoorState.MinutesLeft) +
                       " minutes left");
}

void CallEnding(const std::string& how) {
  if (call.ending.empty()) call.ending = how;
}

void CallRefused(const std::string& why) { CallEnding("refused: " + why); }

void CallCharsetLate(const std::string& charset) { call.lateCharset = charset; }

void CallNoteSaved() { ++call.notesSaved; }

void WriteCallEndLine(int exitCode, const std::string& report) {
  if (!call.started) {
    call.started = true;
    plat::Pc().SystemLog("call start, " + NodeText() + ": " + CallerText() +
                         ", ended before the link was open");
  }
  std::string how = call.ending;
  // A report does not replace an ending already told: "quit" with report R becomes "quit (R)", and
  // R stands alone when there is none.
  if (!report.empty()) how = how.empty() ? report : how + " (" + report + ")";
  // The driver's own time limit ends the call without a word of the door's.
  if (how.empty() && DriverState.DriverOpen && DriverState.TimeLeft <= 0) how = "time expired";
  if (how.empty()) how = "ended with exit code " + std::to_string(exitCode);
  const std::string notes = call.notesSaved == 0 ? "no note saved"
                            : call.notesSaved == 1
                                ? "1 note saved"
                                : std::to_string(call.notesSaved) + " notes saved";
  if (!call.lateCharset.empty()) how += ", character set " + call.lateCharset + " (late)";
  // Adding 500 rounds to the nearest second: 1499 ms gives 1 and 1500 ms gives 2.
  const int64_t seconds = (plat::Pc().clock().MonotonicMs() - call.startMs + 500) / 1000;
  plat::Pc().SystemLog("call end, " + NodeText() + ": " + CallerText() + ", " + how + ", " + notes +
                       ", lasted " + std::to_string(seconds) + " s");
}

}  // namespace door
