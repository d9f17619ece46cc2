#pragma once
// Filling a new configuration from RemoteAccess: when the environment variable RA names a
// directory holding a Config.Ra of exactly 6331 bytes, three strings are taken from it:
//
//   offset  string              copied into
//     812   a directory         BulletinFile (a separator and "NEWS" appended)
//    1258   the BBS name        BbsName
//    1374   the sysop's name    SysopName
//
// each a length byte followed by the characters, at most 60 of them kept. No RA, no file or a
// file of another size leaves the record as it was, silently. The file is only read.
#include <string>

#include "formats/config_record.h"

namespace brimset {

inline constexpr int kRaConfigSize = 6331;
inline constexpr std::size_t kRaBulletinDirOffset = 812;
inline constexpr std::size_t kRaBbsNameOffset = 1258;
inline constexpr std::size_t kRaSysopNameOffset = 1374;

void ImportRemoteAccess(formats::ConfigRecord& config);

}  // namespace brimset
