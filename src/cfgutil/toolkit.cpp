/*
 * Draws boxes, menus and prompts as cells on the local text screen and runs the key loop behind
 * the lists. WriteAt, FillRun and Recolour reach their cells through GotoCell, and the boxes,
 * shadows and menu bar are built from them. PickList and PullDown share RunList, which keeps the
 * highlight in step with the current item. One Toolkit object holds the title that MenuBar sets
 * and PullDown moves, the video mode ShowCursor reads and the saved screen; InitToolkit replaces
 * it whole, so it must come before any of them is relied on.
 */
#include "cfgutil/toolkit.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/styled_writer.h"
#include "platform/platform.h"

namespace brimset {

using common::WriteStyledLocal;

namespace {

struct ToolkitState {
  int videoMode = 3;
  int columns = 80;
  int activePage = 0;
  // There is one buffer, so a second save before the restore overwrites the first.
  std::array<uint8_t, plat::kStashBytes> stash{};
  int barTitle = 1;
};

ToolkitState Toolkit;

plat::Screen& Scr() { return plat::Pc().screen(); }

// Moves the cursor to a window-relative cell; false when the cell lies outside the window, so
// that nothing is drawn over whatever cell the cursor happens to stand on.
bool GotoCell(int column, int row) {
  plat::Screen& s = Scr();
  plat::TextWindow w = s.GetWindow();
  // Window edges are screen cells, so a relative column is shifted by left - 1. In a window of
  // columns 11 to 40, column 30 is cell 40 and passes; column 31 is refused.
  if (column < 1 || row < 1 || w.left + column - 1 > w.right || w.top + row - 1 > w.bottom)
    return false;
  s.GotoXY(column, row);
  return true;
}

void DrawPromptBox(int left, int width, const std::string& title) {
  plat::Screen& s = Scr();
  s.TextColor(15);
  s.TextBackground(0);
  s.Window(1, 1, plat::kCols, plat::kRows);
  BoxShadow(12, left, 5, width);
  HalfBlockBox(12, left, 5, width, 1, 15, true);
  if (!title.empty()) {
    s.GotoXY(left + 2, 12);
    s.TextColor(1);
    s.Write(kLeftHalf);
    WriteStyledLocal(title);
    s.TextColor(1);
    s.Write(kRightHalf);
    s.WriteLn();
  }
  s.TextColor(15);
  s.TextBackground(0);
  // The inside of the frame: for the 62-column box at column 10 that is columns 11 to 70. ClrScr
  // then clears this window alone, in the colours just set.
  s.Window(left + 1, 13, left + width - 2, 15);
  s.ClrScr();
}

}  // namespace

void InitToolkit() {
  Toolkit = ToolkitState{};
  Toolkit.videoMode = Scr().VideoMode();
}

uint8_t MakeAttr(int foreground, int background) {
  // A background of 8 or more sets bit 7: foreground 15 on background 9 gives 0x9F.
  return static_cast<uint8_t>(background * 16 + foreground);
}

void HideCursor() {
  plat::Screen& s = Scr();
  // Bit 5 of the start line turns the cursor off; the scan lines themselves are kept.
  s.SetCursorShape(static_cast<uint8_t>(s.CursorStartLine() | 0x20), s.CursorEndLine());
}

void ShowCursor() {
  // The shape follows the video mode noted at start-up, not the shape that HideCursor found, so a
  // custom cursor does not come back.
  if (Toolkit.videoMode >= 0 && Toolkit.videoMode <= 3) Scr().SetCursorShape(6, 7);
  else if (Toolkit.videoMode == 7) Scr().SetCursorShape(12, 13);
  else Scr().SetCursorShape(1, 13);
}

void WriteAt(int row, int column, uint8_t attr, const std::string& text) {
  plat::Screen& s = Scr();
  uint8_t previous = s.TextAttr();
  // Only the first cell is checked against the window, and the cursor is left where the text ends.
  if (GotoCell(column, row)) {
    s.SetTextAttr(attr);
    s.Write(text);
  }
  s.SetTextAttr(previous);
}

void FillRun(int row, int column, int rows, int length, uint8_t ch, uint8_t attr) {
  if (length <= 0) return;
  plat::Screen& s = Scr();
  int x = s.WhereX(), y = s.WhereY();
  // Each row's starting cell is checked but the length is not cut: 10 cells from column 75 fill 75
  // to 80 and then 1 to 4 of the next row.
  for (int r = row; r < row + rows; ++r)
    if (GotoCell(column, r)) s.WriteCharAttr(ch, attr, length);
  s.GotoXY(x, y);
}

void Recolour(int row, int column, int height, int width, uint8_t attr) {
  plat::Screen& s = Scr();
  int x = s.WhereX(), y = s.WhereY();
  // Cells are checked one at a time, so the rectangle is cut at the window's edges. GotoCell must
  // come first, because the character is read from under the cursor.
  for (int r = row; r < row + height; ++r)
    for (int c = column; c < column + width; ++c)
      if (GotoCell(c, r)) s.WriteCharAttr(s.ReadCharAttr().first, attr, 1);
  s.GotoXY(x, y);
}

void HalfBlockBox(int top, int left, int height, int width, uint8_t frameAttr, uint8_t fillAttr,
                  bool fill) {
  // At exactly 2 the side or edge runs between the corners come out empty, so only smaller sizes
  // are turned away.
  if (height < 2 || width < 2) return;
  int right = left + width - 1, bottom = top + height - 1;
  // Every cell goes through the BIOS write, which never scrolls: the frame may end in the
  // screen's bottom-right cell.
  FillRun(top, left, 1, 1, kFullBlock, frameAttr);
  FillRun(top, left + 1, 1, width - 2, kUpperHalf, frameAttr);
  FillRun(top, right, 1, 1, kFullBlock, frameAttr);
  FillRun(top + 1, left, height - 2, 1, kLeftHalf, frameAttr);
  FillRun(top + 1, right, height - 2, 1, kRightHalf, frameAttr);
  FillRun(bottom, left, 1, 1, kFullBlock, frameAttr);
  FillRun(bottom, left + 1, 1, width - 2, kLowerHalf, frameAttr);
  FillRun(bottom, right, 1, 1, kFullBlock, frameAttr);
  if (fill) FillRun(top + 1, left + 1, height - 2, width - 2, ' ', fillAttr);
  Scr().GotoXY(1, 1);
}

void BoxShadow(int top, int left, int height, int width) {
  Recolour(top + 1, left + 2, height, width, kShadowAttr);
}

namespace {

enum class ListKind { kPickList, kPullDown };

int RunList(ListKind kind, int current, const MenuTable& table, int count, int column, int row,
            int hlColumn, int hlWidth, uint8_t normalAttr, uint8_t highlightAttr) {
  // A count beyond the table is cut to its size. With no items left the answer is 0, as for Esc,
  // before anything is drawn or read.
  count = std::min<int>(count, static_cast<int>(table.size()));
  if (count <= 0) return 0;
  current = std::clamp(current, 1, count);
  for (int k = 1; k <= count; ++k) WriteAt(row + k - 1, column, normalAttr, table[k - 1]);
  Recolour(row + current - 1, hlColumn, 1, hlWidth, highlightAttr);
  for (;;) {
    int key = plat::Pc().ReadKey();
    // An extended key is taken by its scan code; the codes are compared whichever way they
    // came, so a typed "H" or "P" moves the bar as Up and Down do.
    if (key == 0) key = plat::Pc().ReadKey();
    if (key == 13) return current;
    if (kind == ListKind::kPickList && key == 27) return 0;
    if (kind == ListKind::kPullDown) {
      if (key == ' ') return current;
      if (key == plat::kScanLeft || key == plat::kScanRight) {
        int t = Toolkit.barTitle + (key == plat::kScanLeft ? -1 : 1);
        // With six titles, Left from 1 gives 0 and wraps to 6, and Right from 6 gives 7 and wraps
        // to 1. The 0 returned says no item was chosen; CurrentBarTitle tells the caller which
        // title is next.
        Toolkit.barTitle = t < 1 ? kBarTitles : t > kBarTitles ? 1 : t;
        return 0;
      }
    }
    if (key == plat::kScanUp || key == plat::kScanDown) {
      // The old row is put back before current changes, since the row is worked out from current.
      Recolour(row + current - 1, hlColumn, 1, hlWidth, normalAttr);
      if (key == plat::kScanUp) current = current == 1 ? count : current - 1;
      else current = current == count ? 1 : current + 1;
      Recolour(row + current - 1, hlColumn, 1, hlWidth, highlightAttr);
    }
  }
}

}  // namespace

int PickList(int current, const MenuTable& table, int count, int column, int row, int hlColumn,
             int hlWidth, uint8_t normalAttr, uint8_t highlightAttr) {
  return RunList(ListKind::kPickList, current, table, count, column, row, hlColumn, hlWidth,
                 normalAttr, highlightAttr);
}

int PullDown(int current, const MenuTable& table, int count, int column, int row, int hlColumn,
             int hlWidth, uint8_t normalAttr, uint8_t highlightAttr) {
  return RunList(ListKind::kPullDown, current, table, count, column, row, hlColumn, hlWidth,
                 normalAttr, highlightAttr);
}

int MenuBar(int current, const MenuTable& table, int count, int width, int firstColumn, int row,
            uint8_t normalAttr, uint8_t highlightAttr) {
  count = std::min<int>(count, static_cast<int>(table.size()));
  FillRun(row, firstColumn, 1, width, ' ', normalAttr);
  int column = firstColumn;
  for (int k = 1; k <= count; ++k) {
    const std::string& title = table[k - 1];
    WriteAt(row, column, normalAttr, title);
    if (k == current) Recolour(row, column, 1, static_cast<int>(title.size()), highlightAttr);
    // "File" at column 1 puts the next title at 1 + 4 + 5 = 10.
    column += static_cast<int>(title.size()) + 5;
  }
  Toolkit.barTitle = current;
  return current;
}

int CurrentBarTitle() { return Toolkit.barTitle; }
void SetCurrentBarTitle(int title) { Toolkit.barTitle = title; }

void HelpLine(const std::string& text) {
  plat::Screen& s = Scr();
  HideCursor();
  // The caller's window is not put back: it stays the whole screen afterwards.
  s.Window(1, 1, plat::kCols, plat::kRows);
  s.TextBackground(0);
  s.TextColor(15);
  s.GotoXY(1, plat::kRows);
  s.ClrEol();
  // 11 characters get 40 - 5 = 35 blanks and start in column 36; text of 80 or more gets none.
  if (text.size() < 80) s.Write(std::string(40 - text.size() / 2, ' '));
  WriteStyledLocal(text);
  ShowCursor();
}

void PromptBox(const std::string& title) { DrawPromptBox(10, 62, title); }
void WidePromptBox(const std::string& title) { DrawPromptBox(5, 72, title); }

// Only text memory is kept; the window, cursor and text attribute are not part of the copy.
void SaveScreenStash() { std::memcpy(Toolkit.stash.data(), Scr().Memory(), Toolkit.stash.size()); }

void RestoreScreenStash() { Scr().PokeMemory(Toolkit.stash.data(), Toolkit.stash.size()); }

}  // namespace brimset
