#pragma once
// The text of a libvterm screen as tests read it.
#include <vterm.h>

#include <string>

// A row of the screen (rows and columns count from 1) as UTF-8, each of its cols cells one
// character, a blank cell a space.
std::string VtermRowText(VTermScreen* screen, int row, int cols);
