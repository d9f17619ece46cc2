/*
 * Shows or changes the home's configuration for scripts, and supplies the refusal and the
 * configuration loading that other script commands use. ReadConfig tells a missing file, which the
 * caller decides about, from one of the wrong size, which it refuses itself. Settings are applied
 * to a record in memory and reach the disk only after the last one is accepted.
 */
#include "cfgutil/script_commands.h"

#include <optional>

#include "cfgutil/config_file.h"
#include "cfgutil/config_text.h"
#include "cfgutil/setup_home.h"
#include "cfgutil/setup_refusals.h"
#include "common/common_unit.h"
#include "common/record_file.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"
#include "platform/standard_streams.h"

namespace brimset {

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::kConfigRecordSize;

using common::ProgramName;
using common::ProgramVersion;
using common::ReadRecord;
using common::RecordFile;
using common::RecordFileOf;

namespace {

// The configuration of the home, or none when the home has no Brimlet.Cfg yet.
std::optional<ConfigRecord> ReadConfig() {
  RecordFile file = RecordFileOf<ConfigRecord>(ConfigFile::Path());
  const int64_t size = file.SizeBytes();
  // Only a missing file counts as none; an empty one has size 0 and is refused below as the wrong
  // size.
  if (size < 0) return std::nullopt;
  if (size != static_cast<int64_t>(kConfigRecordSize))
    RefuseCommand(1, SetupHomeShown() + ConfigFile::FileName() + " is " + std::to_string(size) +
                         " bytes, not " + std::to_string(kConfigRecordSize) +
                         ": it is not compatible with " + ProgramName + " v" + ProgramVersion +
                         " (brimconv converts one of v0.50)");
  std::optional<ConfigRecord> config = ReadRecord<ConfigRecord>(file, 0);
  // Cut while it was read.
  if (!config) throw plat::RunError(plat::kErrDiskRead, file.Path());
  return config;
}

}  // namespace

// It ends by throwing, so destructors on the way out still run. Callers rely on it not returning:
// CommandConfig reads *config straight after its check.
void RefuseCommand(int code, const std::string& why) {
  plat::WriteStandardError("brimset: " + why + "\n");
  throw plat::ProgramExit{code};
}

ConfigRecord CommandConfig() {
  RefuseMissingHome();
  std::optional<ConfigRecord> config = ReadConfig();
  if (!config)
    RefuseCommand(1, "there is no " + ConfigFile::FileName() + " in " +
                         (SetupHomeShown().empty() ? "the current directory" : SetupHomeShown()) +
                         "; brimset makes one");
  return *config;
}

void ShowConfigCommand() {
  std::string text;
  for (const std::string& line : ConfigAsText(CommandConfig())) text += line + "\n";
  // Output that cannot be written, such as to a closed pipe, must not look like success to the
  // script.
  if (!plat::WriteStandardOutput(text)) throw plat::ProgramExit{1};
}

void SetConfigCommand(const std::vector<std::string>& settings) {
  RefuseMissingHome();
  // CommandConfig is not used here because it refuses a home without a configuration, while this
  // command then starts from a new record.
  std::optional<ConfigRecord> found = ReadConfig();
  ConfigRecord config = found ? *found : ConfigFile::NewRecord();
  // A refusal at the third setting also drops the first two, as they were made only in this copy.
  for (const std::string& setting : settings)
    if (std::optional<std::string> why = SetConfigText(config, setting)) RefuseCommand(2, *why);
  const ConfigBytes bytes = config.ToBytes();
  if (!found) {
    RecordFileOf<ConfigRecord>(ConfigFile::Path()).Replace(bytes.data(), bytes.size());
    return;
  }
  // In place, as the full-screen program saves: the file keeps its owner and every reader's
  // hold on it.
  plat::DosFile file(plat::Pc().dos(), ConfigFile::Path(), plat::DosFile::Mode::kReadWrite);
  // ReadConfig found the file exactly one record long, so one record written from offset 0 covers
  // all of it and no old tail remains.
  file.Seek(0);
  file.Write(bytes.data(), bytes.size());
  file.Sync();
  file.Close();
}

}  // namespace brimset
