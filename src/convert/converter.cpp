/*
 * Turns an old-format configuration file into the current format in place, deciding by its size in
 * bytes alone. The file is opened once to be measured and closed; unless the size calls for no
 * conversion, it is opened again as a record file, its one record is read and converted in memory,
 * and the new image then takes the old one's place. Names and versions in the messages come from
 * the shared program identity, so that must be set before either public function is called.
 */
#include "convert/converter.h"

#include <string>

#include "common/common_unit.h"
#include "common/file_tests.h"
#include "common/record_file.h"
#include "common/styled_writer.h"
#include "convert/config_conversion.h"
#include "formats/config_record.h"
#include "formats/legacy_config_record.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace brimconv {

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::kConfigRecordSize;
using formats::kLegacyConfigRecordSize;
using formats::LegacyConfigRecord;

using common::FileExists;
using common::ProgramAuthor;
using common::ProgramName;
using common::ProgramVersion;
using common::ReadRecord;
using common::RecordFile;
using common::RecordFileOf;
using common::WriteStyledLocal;

namespace {

void Say(const std::string& text) {
  WriteStyledLocal(text);
  WriteStyledLocal("\r\n");
}

}  // namespace

void RunConverter() {
  // The name has no path, so it is looked up in the DOS current directory, whatever the letter
  // case on disk: brimlet.cfg is found too.
  const std::string cfgName = ProgramName + ".Cfg";
  Say("");
  Say(ProgramName + " v0.50 To v" + ProgramVersion + " Configuration Converter");
  Say("By " + ProgramAuthor);
  Say("");

  if (!FileExists(cfgName)) {
    Say(cfgName + " Not Found..");
    return;
  }

  // Opened for reading and writing, as every record file is: a file that cannot be written
  // stops here, before anything has been said about converting it.
  int64_t size;
  {
    plat::DosFile f(plat::Pc().dos(), cfgName, plat::DosFile::Mode::kReadWrite);
    size = f.Size();
    f.Close();
  }
  // Contents play no part in this test: any file of 461 bytes counts as already converted, which
  // makes a second run harmless.
  if (size == static_cast<int64_t>(kConfigRecordSize)) {
    Say("Version Converter Need Not Be Run, " + cfgName + " Is In v" + ProgramVersion + " Format");
    return;
  }
  if (size != static_cast<int64_t>(kLegacyConfigRecordSize)) {
    Say(cfgName + " Is NOT In " + ProgramName + " v0.50 Format. It Can Not Be Converted");
    return;
  }

  Say("Beginning Conversion .. ");
  Say("Opening " + cfgName + " (v0.50) ..");
  RecordFile file = RecordFileOf<LegacyConfigRecord>(cfgName);
  // The size was exactly one legacy record, so record 0 is the whole file.
  std::optional<LegacyConfigRecord> old = ReadRecord<LegacyConfigRecord>(file, 0);
  if (!old) throw plat::RunError(plat::kErrDiskRead, cfgName);  // cut short since it was sized

  ConfigRecord converted = ConvertLegacyConfig(*old, ProgramName, ProgramVersion, ProgramAuthor);
  Say("Internal Data Converted ..");

  Say("Creating " + ProgramName + " (v" + ProgramVersion + ") ..");
  // The new image is longer (461 bytes) than the 435-byte record the file was opened for, so it
  // goes out as plain bytes, not as a record.
  ConfigBytes bytes = converted.ToBytes();
  Say("Writing " + cfgName + " (v" + ProgramVersion + ") ..");
  // The new record goes to a new file that then takes the old one's place, so that a failure
  // leaves the old 435 bytes, never an empty or mixed file.
  file.Replace(bytes.data(), bytes.size());
  Say(cfgName + " (v" + ProgramVersion + ") Successfully Created ..");

  Say("Process Complete - Thank you for choosing " + ProgramName + "!");
  Say("");
  Say("Be sure to look over the configuration to make sure everything has been");
  Say("correctly converted. You should also browse over the docs, to make yourself");
  Say("aware of any new features that have been added since v0.50.");
}

// The texts are put together at each call from the program identity. The two sizes in the usage
// are plain text and do not follow the record constants.
plat::ProgramOptions ConverterCommandLine() {
  plat::ProgramOptions rules;
  rules.program = "brimconv";
  rules.version = "brimconv (" + ProgramName + ") " + ProgramVersion;
  rules.usage =
      "Usage: brimconv [--help] [--version]\n"
      "\n"
      "Turns the version 0.50 " +
      ProgramName +
      ".Cfg (435 bytes) of the current directory into the\n"
      "current form (461 bytes). The old file is replaced only once the new one is safely on\n"
      "the disk.\n"
      "\n" +
      plat::StandardOptionsUsage(15);
  return rules;
}

}  // namespace brimconv
