#include "common/common_unit.h"

#include "common/config.h"
#include "driver/driver_state.h"
#include "platform/dos/dos_file.h"

namespace common {

using formats::ConfigRecord;

using driver::SetText;

std::string ProgramName;
std::string ProgramVersion;
std::string ProgramAuthor;

void InitCommonUnit() {
  // Record and byte files are opened read/write, deny-none (DOS open mode 66): that is what
  // plat::DosFile::Mode::kReadWrite does, so there is no mode to keep here.
  SetText(ProgramAuthor, "Brimlet developers", kProgramAuthorLen);
  SetText(ProgramVersion, "0.60", kProgramVersionLen);
  SetText(ProgramName, "Brimlet", kProgramNameLen);
  Config = ConfigRecord{};
}

}  // namespace common
