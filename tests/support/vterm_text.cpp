/*
 * Reads one row of a libvterm screen cell by cell, shifting positions from 1 to libvterm's from 0,
 * and joins the characters as UTF-8.
 */
#include "support/vterm_text.h"

#include "platform/cp437.h"

std::string VtermRowText(VTermScreen* screen, int row, int cols) {
  std::string text;
  for (int col = 1; col <= cols; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, col - 1}, &cell);
    plat::AppendUtf8(text, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
  }
  return text;
}
