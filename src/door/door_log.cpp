#include "door/door_log.h"

#include "common/common_unit.h"
#include "common/time_texts.h"
#include "door/door_state.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace door {

using common::DateString;
using common::ProgramName;
using common::TimeString24;

namespace {

constexpr int kRuleWidth = 79;

std::string Stamp() { return TimeString24() + " <> " + DateString(); }

std::string WithoutControlBytes(std::string text) {
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
  return text;
}

// A line of the log: the time stamp, the text without control bytes, CR LF.
std::string StampedLine(const std::string& text) {
  return Stamp() + WithoutControlBytes(text) + "\r\n";
}

// Writes text (whole lines) with one write at the end of the log, whose lock the caller holds,
// and puts it on the disk when told to. What a failed write left is cut off again.
void WriteWhole(plat::DosFile& log, const std::string& text, bool toDisk = true) {
  const int64_t size = log.Size();
  try {
    log.Write(text);
    if (toDisk) log.Sync();
  } catch (const plat::RunError&) {
    try {
      log.Truncate(size);
    } catch (const plat::RunError&) {
      // The write error is the one to report.
    }
    throw;
  }
}

void AppendLocked(const std::string& text) {
  plat::FileLock lock(DoorState.Log, plat::DosFile::Lock::kExclusive);
  WriteWhole(DoorState.Log, text);
}

}  // namespace

void StartLog() {
  std::string path = DoorState.HomeDir + ProgramName + ".log";
  DoorState.Log = plat::DosFile(plat::Pc().dos(), path, plat::DosFile::Mode::kAppend);
  plat::DosFile& log = DoorState.Log;
  std::string start = std::string(kRuleWidth, '\xC4') + "\r\n" +
                      StampedLine(": " + DoorState.FullName + " ran " + ProgramName);
  // Two nodes may start at once on a home directory without a log: the one that finds the file
  // still empty under the lock writes the head, in the same write as its own start lines.
  plat::FileLock lock(log, plat::DosFile::Lock::kExclusive);
  std::string text;
  if (log.Size() == 0)
    text = " " + ProgramName + " Logfile created on " + DateString() + " at " + TimeString24() +
           "\r\n" + std::string(kRuleWidth, '\xCD') + "\r\n";
  // The start lines are not waited onto the disk: the caller is waiting for the title screen,
  // and the first line of what the caller does is put there with them.
  WriteWhole(log, text + start, false);
}

void LogLine(const std::string& text) {
  if (!DoorState.Log.IsOpen()) return;
  AppendLocked(StampedLine(text));
}

void LogLines(const std::vector<std::string>& texts) {
  if (!DoorState.Log.IsOpen()) return;
  std::string lines;
  for (const std::string& text : texts) lines += StampedLine(text);
  AppendLocked(lines);
}

void LogCallerLine(const std::string& event) { LogLine(": " + DoorState.FullName + event); }

void CloseLog() { DoorState.Log.Close(); }

}  // namespace door
