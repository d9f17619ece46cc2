// Config.Ra of RemoteAccess: any 6331 bytes. The three strings taken from it fit their fields,
// whatever their length bytes say.
#include <stdlib.h>

#include <cstdlib>
#include <vector>

#include "cfgutil/ra_import.h"
#include "scratch_dir.h"

using formats::ConfigRecord;

using brimset::ImportRemoteAccess;
using brimset::kRaConfigSize;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ScratchDir& dir = ScratchDir::Get();
  std::vector<uint8_t> file(data, data + std::min<std::size_t>(size, kRaConfigSize));
  file.resize(kRaConfigSize);
  dir.Put("CONFIG.RA", file.data(), file.size());
  setenv("RA", dir.Path().c_str(), 1);
  ConfigRecord config;
  ImportRemoteAccess(config);
  if (config.BbsName.size() > 60 || config.SysopName.size() > 60 || config.BulletinFile.size() > 60)
    std::abort();
  (void)config.ToBytes();
  return 0;
}
