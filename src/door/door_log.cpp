#include "door/door_log.h"

#include "common/common_unit.h"
#include "common/time_texts.h"
#include "door/door_state.h"
#include "platform/platform.h"

namespace {

constexpr int kRuleWidth = 79;

std::string Stamp() { return TimeString24() + " <> " + DateString(); }

// Appends text (whole lines) with one write under the file's lock, and puts it on the disk.
void AppendLocked(const std::string& text) {
  plat::DosFile& log = DoorState.Log;
  plat::FileLock lock(log, plat::DosFile::Lock::kExclusive);
  log.Write(text);
  log.Sync();
}

}  // namespace

void StartLog() {
  std::string path = DoorState.HomeDir + ProgramName + ".log";
  DoorState.Log = plat::DosFile(plat::Pc().dos(), path, plat::DosFile::Mode::kAppend);
  plat::DosFile& log = DoorState.Log;
  std::string start = std::string(kRuleWidth, '\xC4') + "\r\n" + Stamp() + ": " +
                      DoorState.FullName + " ran " + ProgramName + "\r\n";
  // Two nodes may start at once on a home directory without a log: the one that finds the file
  // still empty under the lock writes the head, in the same write as its own start lines.
  plat::FileLock lock(log, plat::DosFile::Lock::kExclusive);
  std::string text;
  if (log.Size() == 0)
    text = " " + ProgramName + " Logfile created on " + DateString() + " at " + TimeString24() +
           "\r\n" + std::string(kRuleWidth, '\xCD') + "\r\n";
  log.Write(text + start);
  log.Sync();
}

void LogLine(const std::string& text) {
  if (!DoorState.Log.IsOpen()) return;
  AppendLocked(Stamp() + text + "\r\n");
}

void LogCallerLine(const std::string& event) { LogLine(": " + DoorState.FullName + event); }

void CloseLog() { DoorState.Log.Close(); }
