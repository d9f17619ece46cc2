#include "common/rules.h"

#include "common/rule_shades.h"
#include "common/styled_writer.h"

namespace common {

void WriteRule(int count) {
  SetColour(Config.ColorLinesDark);
  const std::string ch(1, RuleChar());
  for (int pos = 1; pos <= count; ++pos) {
    // The colour is set again at every even position, even when the shade stays.
    if (pos % 2 == 0) SetColour(DrawLight() ? Config.ColorLinesLight : Config.ColorLinesDark);
    PutText(ch);
  }
}

}  // namespace common
