#pragma once
// Where the door finds its own files (the home directory, common/home_dir.h) and the BBS's drop
// files (the drop directory, from the command line). Both are kept upper-cased and end in a
// separator; DOS-style paths ("C:\RA\NODE1") get "\", any other path gets "/".
#include <optional>
#include <string>
#include <vector>

#include "common/bulletin_base.h"
#include "common/home_dir.h"

namespace door {

// The drop-directory parameter: the last parameter that starts with "/" or "-" followed by
// "D:" (in any case); all the characters after its "D:", upper-cased. None when no
// parameter names one.
std::optional<std::string> DropParameter(const std::vector<std::string>& args);

}  // namespace door
