#include "driver/status_line.h"

#include <algorithm>

#include "driver/driver_internal.h"
#include "driver/driver_state.h"
#include "driver/text_routines.h"

namespace driver {

namespace {

// Folds plain a to z and leaves other bytes, including accented code page letters, as they are.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Text that ends at column last.
void WriteEndingAt(int last, const std::string& text, uint8_t attr) {
  // The start column is counted back from the end: "Node12" ending at 42 starts at 37.
  DirectWrite(last - static_cast<int>(text.size()) + 1, DriverState.StatusRow, text, attr);
}

std::string IdentLine() {
  const DriverStateRecord& d = DriverState;
  std::string s = " ";
  if (!d.IdentName.empty()) s += d.IdentName;
  if (d.IdentVersion != "0.00") s += " v" + d.IdentVersion;
  s += "  by ";
  if (!d.IdentAuthor.empty()) s += d.IdentAuthor;
  s += "  " + d.IdentExtra;
  // Cut first and then padded, so the result is exactly 80 cells and overwrites whatever the row
  // held.
  return PadRight(s.substr(0, 80), 80);
}

void DrawFields() {
  const DriverStateRecord& d = DriverState;
  const int row = d.StatusRow;
  // The whole row is blanked first because the fields vary in width and would leave remains of
  // longer values.
  DirectWrite(1, row, std::string(80, ' '), d.StatusColor);
  int nameCol = 2;
  // The alias is shown when it differs from the name by more than case. "Wizard" with its two
  // blanks takes columns 2 to 9, so the name starts at 10; an empty alias still adds the two
  // blanks and the name starts at 4.
  if (Upper(d.CallerAlias) != Upper(d.CallerName)) {
    const std::string alias = d.CallerAlias.substr(0, 21) + "  ";
    DirectWrite(2, row, alias, d.StatusAliasColor);
    nameCol += static_cast<int>(alias.size());
  }
  DirectWrite(nameCol, row, d.CallerName.substr(0, 21), d.StatusNameColor);
  DirectWrite(61, row, "KP:      TL: ", d.StatusLabelColor);
  if (d.ShowNode) WriteEndingAt(42, "Node" + DecimalText(d.NodeNumber), d.StatusNodeColor);
  static constexpr const char* kSystems[4] = {"    ", "  DV", "OS/2", " Win"};
  // A number outside the table draws nothing and leaves the blanked cells.
  if (d.Multitasker < 4) DirectWrite(44, row, kSystems[d.Multitasker], d.StatusSystemColor);
  static constexpr const char* kEmulations[3] = {"Mono", "Ansi", "Avt0"};
  if (d.Emulation < 3) DirectWrite(55, row, kEmulations[d.Emulation], d.StatusEmulationColor);
  WriteEndingAt(53, d.BaudRate == 0 ? "Local" : DecimalText(d.BaudRate), d.StatusRateColor);
}

}  // namespace

void DrawStatusLine() {
  DriverStateRecord& d = DriverState;
  plat::Screen& con = driver_internal::Console();
  int x = con.WhereX(), y = con.WhereY();

  plat::TextWindow win = con.GetWindow();
  if (d.StatusRow == 0) {
    win.top = 1;
    win.bottom = 25;
  } else if (d.StatusRow <= 10) {
    // One free row stays between the line and the text: status row 1 gives a window from row 3.
    win.top = d.StatusRow + 2;
    win.bottom = 25;
  } else if (d.StatusRow <= 25) {
    // With a StatusGap of 1, status row 25 gives a window that ends at row 23.
    const int bottom = d.StatusRow - d.StatusGap - 1;
    if (y > bottom) {
      // Move the text up out of the rows the status line is to take.
      for (int i = 0; i < d.StatusGap; ++i) con.Write('\n');
      // Together with the loop this makes StatusGap + 1 line feeds. From row 25 with a gap of 1
      // the text scrolls up two rows, and y follows from 25 to 23.
      con.WriteLn();
      y -= d.StatusGap + 1;
    }
    win.top = 1;
    win.bottom = bottom;
  }
  win.left = 1;
  win.right = 80;
  const plat::TextWindow old = con.GetWindow();
  // Setting the window homes the cursor; an unchanged window is left alone.
  if (win.top != old.top || win.bottom != old.bottom || win.left != old.left ||
      win.right != old.right)
    con.Window(win.left, win.top, win.right, win.bottom);
  const plat::TextWindow now = con.GetWindow();
  // Rows count from the window's top, so y is limited to the new height: a window of rows 3 to 25
  // has 23 rows.
  y = std::clamp(y, 1, now.bottom - now.top + 1);
  con.GotoXY(x, y);

  if (d.DrawnStatusRow != d.StatusRow) {
    if (d.DrawnStatusRow != 0) DirectWrite(1, d.DrawnStatusRow, std::string(80, ' '), 7);
    d.DrawnStatusRow = d.StatusRow;
  }
  if (d.StatusRow > 0) {
    if (d.ShowIdentLine && d.StatusRow == 25) DirectWrite(1, 24, IdentLine(), d.StatusIdentColor);
    DrawFields();
  }
  con.GotoXY(x, y);
}

void DirectWrite(int column, int row, const std::string& text, uint8_t attr) {
  if (column <= 0 || row <= 0) return;
  // Reading order, 80 cells a row: text past column 80 goes on at the start of the next row.
  // The colour and the monochrome adapter differ only in where their memory sits; the screen
  // model is that memory.
  plat::Screen& con = driver_internal::Console();
  // Widened before the multiplication so that a huge row cannot overflow. Column 79 of row 5 is
  // cell 398, so the third character lands on cell 400, which is column 1 of row 6.
  int64_t cell = (static_cast<int64_t>(row) - 1) * 80 + column - 1;
  for (char c : text) {
    if (cell >= 80 * 25) break;
    con.PokeCell(static_cast<int>(cell % 80) + 1, static_cast<int>(cell / 80) + 1,
                 static_cast<uint8_t>(c), attr);
    ++cell;
  }
}

}  // namespace driver
