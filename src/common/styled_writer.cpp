/*
 * Sends text and colours through the driver, either straight on or, in WriteStyled, as runs of one
 * colour. An ESC in the text decides first: such text skips both the length limit and the
 * colouring.
 */
#include "common/styled_writer.h"

#include <algorithm>

#include "common/char_classes.h"
#include "driver/driver.h"

namespace common {

using driver::DisplayText;
using driver::SetTextAttr;
using driver::SetTextFg;

namespace {

std::string WithoutClearScreen(std::string text) {
  static const std::string kClear = "\x1b[2J";
  // The search starts over after a removal, because the bytes on either side can join into a new
  // sequence: ESC [ ESC[2J 2J first becomes ESC[2J, which must go too.
  for (std::size_t at; (at = text.find(kClear)) != std::string::npos;)
    text.erase(at, kClear.size());
  return text;
}

}  // namespace

void PutText(const std::string& text) { DisplayText(text, 0); }
void PutLine(const std::string& text) { DisplayText(text, 1); }
void SetColour(uint8_t attr) { SetTextAttr(attr); }
void SetForeground(uint8_t colour) { SetTextFg(colour); }

void WriteStyled(const std::string& text, int maxLen) {
  if (text.find('\x1b') != std::string::npos) {
    PutText(WithoutClearScreen(text));
    return;
  }
  const std::size_t n = maxLen <= 0 ? 0 : std::min(text.size(), static_cast<std::size_t>(maxLen));
  // Each run of characters in one colour goes out in one piece.
  int current = -1;
  std::size_t runFrom = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int colour = ClassColour(static_cast<uint8_t>(text[i]));
    if (colour >= 0 && colour != current) {
      // The pending run goes out before the colour changes, or it would appear in the new colour.
      if (i > runFrom) PutText(text.substr(runFrom, i - runFrom));
      runFrom = i;
      SetColour(static_cast<uint8_t>(colour));  // on black
      current = colour;
    }
  }
  if (n > runFrom) PutText(text.substr(runFrom, n - runFrom));
}

}  // namespace common
