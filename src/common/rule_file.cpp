/*
 * Builds the rule as text, remembering the colour last written so that an even position drawing
 * the same one adds only the character.
 */
#include "common/pipe_codes.h"
#include "common/rule_shades.h"
#include "common/rules.h"

namespace common {

void WriteRuleToFile(std::string& ansi, int count) {
  int current = Config.ColorLinesDark;
  ansi += AnsiForeground(current);
  const char ch = RuleChar();
  for (int pos = 1; pos <= count; ++pos) {
    if (pos % 2 == 0) {
      const int asked = DrawLight() ? Config.ColorLinesLight : Config.ColorLinesDark;
      // Compares colour numbers, so equal dark and light settings never add a second sequence.
      if (asked != current) {
        ansi += AnsiForeground(asked);
        current = asked;
      }
    }
    ansi += ch;
  }
}

}  // namespace common
