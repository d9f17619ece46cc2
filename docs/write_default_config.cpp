// Writes the Brimlet.Cfg that BrimSet creates in a directory without one (no RemoteAccess to
// take names from) to the path given, for the example home directory that is installed.
#include <cstdio>
#include <fstream>

#include "common/common_unit.h"
#include "formats/config_record.h"

using formats::ConfigBytes;
using formats::DefaultConfigRecord;

using common::InitCommonUnit;
using common::ProgramAuthor;
using common::ProgramName;
using common::ProgramVersion;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_default_config FILE\n", stderr);
    return 2;
  }
  InitCommonUnit();
  const ConfigBytes bytes =
      DefaultConfigRecord(ProgramName, ProgramVersion, ProgramAuthor).ToBytes();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
