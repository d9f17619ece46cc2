#include "driver/ansi_interpreter.h"

#include <algorithm>
#include <limits>

#include "driver/driver_internal.h"
#include "driver/driver_state.h"

namespace driver {

namespace {

constexpr char kEsc = 27;
// Any other letter does not end a sequence but is taken as part of its parameters.
constexpr std::string_view kFinals = "ABCDHJKfmsu";

// PC colour numbers of the ANSI colours 0-7 (ANSI counts red before blue, the PC the reverse).
constexpr uint8_t kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A cursor coordinate small enough for any arithmetic on it; the screen has 80 x 25 cells.
int CursorArg(int32_t n) { return static_cast<int>(std::min<int32_t>(n, 1000)); }

void Goto(int32_t x, int32_t y) { driver_internal::Console().GotoXY(CursorArg(x), CursorArg(y)); }

// Parameters come row first, Goto takes the column first: "5;10" goes to column 10 of row 5, "5"
// to column 1 of row 5.
void PositionFromParams(std::string_view p) {
  if (p.empty()) {
    Goto(1, 1);
    return;
  }
  std::size_t semi = p.find(';');
  if (semi == std::string_view::npos) {
    Goto(1, AnsiNumber(p));
    return;
  }
  int32_t row = AnsiNumber(p.substr(0, semi));
  int32_t col = AnsiNumber(p.substr(semi + 1));
  Goto(col, row == 0 ? 1 : row);
}

// Bold and blink are taken out of the attribute, the codes applied to plain colours, and both
// added back at the end. From attribute 7, "1;33;44" gives f = 6, b = 1 and bold: 16 + 6 + 8 = 30.
// The flags must agree with the attribute on entry, or the subtractions would disturb other bits.
void ApplyColour(std::string_view p) {
  DriverStateRecord& d = DriverState;
  plat::Screen& con = driver_internal::Console();
  uint8_t a = con.TextAttr();
  if (d.AnsiBlink) a = static_cast<uint8_t>(a - 128);
  if (d.AnsiBold) a = static_cast<uint8_t>(a - 8);
  uint8_t f = a % 16, b = a / 16;
  for (;;) {
    std::size_t semi = p.find(';');
    // An empty parameter reads as 0, so a bare "m" resets the colours.
    int code = AnsiNumber(p.substr(0, semi)) % 256;
    switch (code) {
      case 0:
        f = 7;
        b = 0;
        d.AnsiBold = d.AnsiBlink = false;
        break;
      case 1: d.AnsiBold = true; break;
      case 4: f = 4; break;
      case 5: d.AnsiBlink = true; break;
      case 7:
        f = 0;
        b = 7;
        d.AnsiBold = d.AnsiBlink = false;
        break;
      case 8:
        f = 0;
        b = 0;
        d.AnsiBold = d.AnsiBlink = false;
        break;
      default:
        if (code >= 30 && code <= 37) f = kAnsiToPc[code - 30];
        else if (code >= 40 && code <= 47) b = kAnsiToPc[code - 40];
    }
    if (semi == std::string_view::npos) break;
    p.remove_prefix(semi + 1);
  }
  con.SetTextAttr(
      static_cast<uint8_t>(b * 16 + f + (d.AnsiBold ? 8 : 0) + (d.AnsiBlink ? 128 : 0)));
}

void Act(char final, std::string_view p) {
  plat::Screen& con = driver_internal::Console();
  switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
      int32_t n = AnsiNumber(p);
      if (n == 0) n = 1;
      static constexpr std::string_view kDirections = "UDRL";
      MoveConsoleCursor(CursorArg(n), kDirections[final - 'A']);
      break;
    }
    case 'H':
    case 'f': PositionFromParams(p); break;
    case 'J': con.ClrScr(); break;
    case 'K': con.ClrEol(); break;
    case 'm': ApplyColour(p); break;
    case 's':
      DriverState.SavedCursorX = static_cast<uint8_t>(con.WhereX());
      DriverState.SavedCursorY = static_cast<uint8_t>(con.WhereY());
      break;
    case 'u': con.GotoXY(DriverState.SavedCursorX, DriverState.SavedCursorY); break;
  }
}

}  // namespace

// Leading spaces are skipped; empty text or any other non-digit gives 0, so "-5" is 0.
int32_t AnsiNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return 0;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    // Capping at every step keeps long digit strings from overflowing.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), std::numeric_limits<int32_t>::max());
  }
  return static_cast<int32_t>(value);
}

void RenderAnsiLocally(std::string_view text) {
  plat::Screen& con = driver_internal::Console();
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != kEsc || i + 1 >= text.size() || text[i + 1] != '[') {
      con.Write(static_cast<uint8_t>(text[i++]));
      continue;
    }
    const std::size_t start = i + 2;
    std::size_t end = text.find_first_of(kFinals, start);
    if (end == std::string_view::npos) {
      // The text ended inside the sequence: it is shown as it came, its last character first.
      std::string_view collected = text.substr(start);
      // With "12" collected this shows ESC, "[", "2", then "12".
      con.Write(static_cast<uint8_t>(kEsc));
      con.Write('[');
      if (!collected.empty()) con.Write(static_cast<uint8_t>(collected.back()));
      con.Write(collected);
      return;
    }
    Act(text[end], text.substr(start, end - start));
    i = end + 1;
  }
}

void MoveConsoleCursor(int n, char direction) {
  plat::Screen& con = driver_internal::Console();
  int64_t x = con.WhereX(), y = con.WhereY();
  switch (direction) {
    case 'D':
    case 'd': y += n; break;
    case 'L':
    case 'l': x -= n; break;
    case 'R':
    case 'r': x += n; break;
    case 'U':
    case 'u': y -= n; break;
    default: DriverState.DriverError = ErrBadDirection;
  }
  con.GotoXY(static_cast<int>(std::clamp<int64_t>(x, 1, 80)),
             static_cast<int>(std::clamp<int64_t>(y, 1, 25)));
}

}  // namespace driver
