// EXITINFO.BBS: any 2363 bytes; the alias never reads past its 35 characters.
#include <cstdlib>
#include <vector>

#include "door/door_state.h"
#include "door/drop_files.h"
#include "scratch_dir.h"

using door::kBbsAliasLen;
using door::kExitInfoAliasOffset;
using door::kExitInfoSize;
using door::ReadExitInfoAlias;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<uint8_t> record(data, data + std::min<std::size_t>(size, kExitInfoSize));
  // An input shorter than a record is filled up with zero bytes, so the reader gets one whole
  // record whatever the input's size.
  record.resize(kExitInfoSize);
  const std::string path = ScratchDir::Get().Put("EXITINFO.BBS", record.data(), record.size());
  const std::string alias = ReadExitInfoAlias(path);
  // The expected alias is worked out from the raw bytes: a length byte, cut to kBbsAliasLen, then
  // the text. A length byte of 200 must give just kBbsAliasLen characters.
  if (alias.size() > kBbsAliasLen ||
      alias != std::string(reinterpret_cast<const char*>(&record[kExitInfoAliasOffset + 1]),
                           std::min<std::size_t>(record[kExitInfoAliasOffset], kBbsAliasLen)))
    std::abort();
  return 0;
}
