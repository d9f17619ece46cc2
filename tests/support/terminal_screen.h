#pragma once
// One terminal emulator's screen (libvterm, a real emulator): what a program sends is fed in,
// and tests read the cells and rows a person at that terminal would see. Rows and columns count
// from 1.
#include <vterm.h>

#include <cstddef>
#include <string>

class TerminalScreen {
 public:
  // utf8: the program's bytes are UTF-8, as on a Linux terminal; otherwise each byte is one
  // character, as a DOS terminal program takes the door's code page 437. altScreen: the program
  // may switch to the alternate screen, as full-screen programs do.
  TerminalScreen(int rows, int cols, bool utf8, bool altScreen = true);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void Feed(const char* bytes, std::size_t len);
  // What the emulator answers (cursor reports and the like) is written to *fd from now on.
  void AnswerTo(const int* fd);
  void Resize(int rows, int cols);

  int Cols() const { return cols_; }
  VTermScreenCell Cell(int row, int col) const;
  // A row as UTF-8, each of its cells one character, a blank cell a space.
  std::string RowText(int row) const;
  // A row as ASCII: a character outside it shows as "?", trailing blanks are dropped.
  std::string AsciiRow(int row) const;
  // The colours a cell is seen in, as terminal colour numbers: reverse video applied, a bold
  // dark foreground shown light (as xterm does), the terminal's defaults as light grey on black.
  struct Shown {
    int fg, bg;
    bool operator==(const Shown&) const = default;
  };
  Shown ShownColours(int row, int col) const;
  VTermPos Cursor() const;  // from 0, as libvterm counts
  VTermScreen* Screen() const { return screen_; }

 private:
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int cols_;
};
