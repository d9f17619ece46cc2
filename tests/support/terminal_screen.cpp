/*
 * Wraps one libvterm emulator: Feed pushes a program's bytes in, and Cell reads the result back
 * for the text and colour readers. Replies the emulator generates leave through Answer, once
 * AnswerTo has named a descriptor.
 */
#include "support/terminal_screen.h"

#include <utility>

#include "platform/cp437.h"
#include "support/child_process.h"

namespace {

void Answer(const char* bytes, size_t len, void* user) {
  WriteAll(*static_cast<const int*>(user), bytes, len);
}

}  // namespace

TerminalScreen::TerminalScreen(int rows, int cols, bool utf8, bool altScreen) : cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, utf8 ? 1 : 0);
  screen_ = vterm_obtain_screen(vt_);
  if (altScreen) vterm_screen_enable_altscreen(screen_, 1);
  // libvterm needs this hard reset before the screen is first used.
  vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() { vterm_free(vt_); }

void TerminalScreen::Feed(const char* bytes, std::size_t len) {
  vterm_input_write(vt_, bytes, len);
}

void TerminalScreen::AnswerTo(const int* fd) {
  // The pointer is kept, not the number: Answer reads the descriptor at each reply, so it may be
  // opened later, but the int must outlive its use here.
  vterm_output_set_callback(vt_, Answer, const_cast<int*>(fd));
}

void TerminalScreen::Resize(int rows, int cols) {
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

VTermScreenCell TerminalScreen::Cell(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  return cell;
}

std::string TerminalScreen::RowText(int row) const {
  std::string text;
  for (int col = 1; col <= cols_; ++col) {
    const uint32_t c = Cell(row, col).chars[0];
    plat::AppendUtf8(text, c == 0 ? ' ' : c);
  }
  return text;
}

TerminalScreen::Shown TerminalScreen::ShownColours(int row, int col) const {
  VTermScreenCell cell = Cell(row, col);
  auto number = [](const VTermColor& c, int byDefault) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return byDefault;
    return VTERM_COLOR_IS_INDEXED(&c) ? static_cast<int>(c.indexed.idx) : -1;
  };
  // Bold is applied before reverse, so the lightened colour is the one swapped: bold 4 on the
  // default background becomes 12 on 0, and with reverse 0 on 12. A direct RGB colour has no
  // number and gives -1.
  Shown shown{number(cell.fg, 7), number(cell.bg, 0)};
  if (cell.attrs.bold && shown.fg >= 0 && shown.fg < 8) shown.fg += 8;
  if (cell.attrs.reverse) std::swap(shown.fg, shown.bg);
  return shown;
}

std::string TerminalScreen::AsciiRow(int row) const {
  std::string s;
  for (int col = 1; col <= cols_; ++col) {
    const uint32_t c = Cell(row, col).chars[0];
    s += c == 0 ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
  }
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

VTermPos TerminalScreen::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos;
}
