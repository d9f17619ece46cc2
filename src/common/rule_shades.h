#pragma once
// What the screen rule and the bulletin rule share: the rule character and the draw of a
// segment's shade.
#include "common/config.h"
#include "platform/platform.h"

namespace common {

// The horizontal character of the border set (the single line when the set is cut short).
inline char RuleChar() {
  return Config.LineType.size() > 4 ? Config.LineType[4] : formats::LineTypeSingle[4];
}

// At each even position a number from 1 to 99 is drawn; 65 or more asks for the light shade.
inline bool DrawLight() { return plat::Pc().Random(99) + 1 >= 65; }

}  // namespace common
