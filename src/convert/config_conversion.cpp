#include "convert/config_conversion.h"

#include "formats/record_bytes.h"

namespace brimconv {

using formats::ConfigRecord;
using formats::DefaultConfigRecord;
using formats::LegacyConfigRecord;
namespace config_layout = formats::config_layout;
namespace record_bytes = formats::record_bytes;

ConfigRecord ConvertLegacyConfig(const LegacyConfigRecord& old, std::string_view programName,
                                 std::string_view programVersion, std::string_view programAuthor) {
  // The fields version 0.50 had come over as they were, the 0.50 image stays behind: the record
  // is built from scratch, and the bytes after every string's value are zeros.
  ConfigRecord r = static_cast<const ConfigRecord&>(old);
  std::string banner(programName);
  banner.append(" v").append(programVersion).append(" \xED Configuration File By ");
  banner.append(programAuthor);
  r.FileBanner = record_bytes::PadBanner(banner, config_layout::FileBanner.size);
  // The fields version 0.50 did not have take the values of a new configuration.
  const ConfigRecord fresh = DefaultConfigRecord(programName, programVersion, programAuthor);
  r.StrikeSymbol = fresh.StrikeSymbol;
  r.NoAbortString = fresh.NoAbortString;
  r.DelayString = fresh.DelayString;
  r.ScreenClears = fresh.ScreenClears;
  r.MaxMsgLength = fresh.MaxMsgLength;
  r.BulletinMode = fresh.BulletinMode;
  return r;
}

}  // namespace brimconv
