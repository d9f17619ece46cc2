/*
 * Writes text to the local screen byte by byte, setting the foreground just where the class colour
 * differs from the last one set; a negative class colour leaves it alone.
 */
#include "common/char_classes.h"
#include "common/styled_writer.h"
#include "platform/platform.h"

namespace common {

void WriteStyledLocal(const std::string& text) {
  plat::Screen& screen = plat::Pc().screen();
  int current = -1;
  for (char ch : text) {
    const int colour = ClassColour(static_cast<uint8_t>(ch));
    if (colour >= 0 && colour != current) {
      screen.TextColor(colour);  // the background stays
      current = colour;
    }
    screen.Write(static_cast<uint8_t>(ch));
  }
}

}  // namespace common
