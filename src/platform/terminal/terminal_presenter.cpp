#include "platform/terminal/terminal_presenter.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/fatal_signals.h"
#include "platform/terminal/attr_colours.h"

namespace plat {
namespace {

const char* TermName() {
  const char* term = std::getenv("TERM");
  return term && *term ? term : "xterm";
}

void AppendCap(char* buf, int& len, int size, const char* name) {
  char* cap = tigetstr(const_cast<char*>(name));
  if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return;
  int n = static_cast<int>(std::strlen(cap));
  if (len + n >= size) return;
  std::memcpy(buf + len, cap, n);
  len += n;
}

// Why the terminal cannot show a full screen, or "".
std::string NoFullScreenReason(int fd) {
  int err = 0;
  TERMINAL* saved = cur_term;
  std::string type = TermName();
  std::string why;
  if (setupterm(type.c_str(), fd, &err) != OK) {
    why = "the terminal type \"" + type + "\" is not known here (it has no terminfo entry)";
  } else {
    char* cup = tigetstr(const_cast<char*>("cup"));
    if (cup == nullptr || cup == reinterpret_cast<char*>(-1) || !*cup)
      why = "the terminal type \"" + type + "\" cannot place the cursor";
    del_curterm(cur_term);
  }
  set_curterm(saved);
  return why;
}

}  // namespace

std::string FullScreenRefusal(int fd, const std::string& program) {
  std::string why = NoFullScreenReason(fd);
  if (why.empty()) return "";
  return program + ": " + why + "; " + program +
         " draws full screen and needs a terminal that can, such as xterm-256color or linux";
}

int TerminalColours(int fd) {
  int err = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(TermName(), fd, &err) != OK) {
    set_curterm(saved);
    return 0;
  }
  int colours = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  set_curterm(saved);
  return colours > 0 ? colours : 0;
}

bool TerminalPresenter::Start() {
  if (scr_) return true;
  // ncursesw sends wide characters as UTF-8 only under a UTF-8 character type. C.UTF-8 gives
  // that without the letter-case rules of the user's language, which would touch CP437 bytes.
  if (!setlocale(LC_CTYPE, "C.UTF-8")) setlocale(LC_CTYPE, "");
  int outCopy = dup(outFd_), inCopy = dup(inFd_);
  out_ = outCopy >= 0 ? fdopen(outCopy, "w") : nullptr;
  in_ = inCopy >= 0 ? fdopen(inCopy, "r") : nullptr;
  // A terminal that cannot place the cursor would show a blank screen.
  if (out_ && in_ && NoFullScreenReason(outFd_).empty()) scr_ = newterm(TermName(), out_, in_);
  if (!scr_) {
    if (out_) fclose(out_);
    else if (outCopy >= 0) close(outCopy);
    if (in_) fclose(in_);
    else if (inCopy >= 0) close(inCopy);
    out_ = in_ = nullptr;
    return false;
  }
  set_term(scr_);
  // While the program owns the screen its signal characters are off: Ctrl-C, Ctrl-\ and
  // Ctrl-Z are keys (3, 28, 26), so that a stray Ctrl-C cannot throw away unsaved work; SIGTERM
  // and SIGHUP still end the program with the terminal put back. Before and after, a program
  // that writes lines only (BrimConv) can still be stopped with Ctrl-C.
  raw();
  typeahead(-1);  // never cut a drawing short because keys are waiting
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  colours_ = 0;
  if (has_colors() && start_color() == OK) {
    colours_ = (COLORS >= 16 && COLOR_PAIRS >= 256) ? 16 : 8;
  }
  std::memset(pairReady_, 0, sizeof pairReady_);

  resetLen_ = 0;
  AppendCap(reset_, resetLen_, sizeof reset_, "sgr0");
  AppendCap(reset_, resetLen_, sizeof reset_, "cnorm");
  AppendCap(reset_, resetLen_, sizeof reset_, "rmcup");
  char* rmcup = tigetstr(const_cast<char*>("rmcup"));
  hasAltScreen_ = rmcup != nullptr && rmcup != reinterpret_cast<char*>(-1) && *rmcup;
  clearLen_ = 0;
  AppendCap(clear_, clearLen_, sizeof clear_, "clear");
  if (resetLen_ + 2 < static_cast<int>(sizeof reset_)) {
    reset_[resetLen_++] = '\r';
    reset_[resetLen_++] = '\n';
  }
  slot_ = AddFatalRestore(&TerminalPresenter::ResetFromSignal, this);
  fullRedraw_ = true;
  generation_ = ~0ULL;
  cursorShown_ = -1;
  bells_ = -1;
  Resized();
  return true;
}

void TerminalPresenter::ResetFromSignal(void* self) {
  auto* p = static_cast<TerminalPresenter*>(self);
  [[maybe_unused]] ssize_t n = write(p->outFd_, p->reset_, p->resetLen_);
}

void TerminalPresenter::Stop() {
  if (!scr_) return;
  RemoveFatalRestore(slot_);
  slot_ = -1;
  set_term(scr_);
  curs_set(1);
  endwin();
  delscreen(scr_);
  scr_ = nullptr;
  fclose(out_);
  fclose(in_);
  out_ = in_ = nullptr;
  // Without a page of its own (the Linux console) the drawing would stay under the lines that
  // follow it: clear it away.
  if (!hasAltScreen_ && clearLen_ > 0) {
    [[maybe_unused]] ssize_t n = write(outFd_, clear_, clearLen_);
  }
}

void TerminalPresenter::Resized() {
  if (!scr_) return;
  struct winsize ws {};
  if (ioctl(outFd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resize_term(ws.ws_row, ws.ws_col);
  clearok(curscr, TRUE);
  fullRedraw_ = true;
}

short TerminalPresenter::PairOf(int fg, int bg) {
  if (colours_ == 0) return 0;
  // Every look gets a pair of its own, so that even light grey on black is set explicitly (the
  // terminal's default colours may be anything). Light grey on black takes the last number:
  // where the terminal has one pair too few it falls back to pair 0, the terminal's default.
  int span = colours_ == 16 ? 16 : 8;
  int total = span * (colours_ == 16 ? 16 : 8);
  int index = bg * span + fg;
  int pair = (index - 8 + total) % total + 1;
  if (pair >= COLOR_PAIRS || pair > 256) return 0;
  if (!pairReady_[pair]) {
    init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
    pairReady_[pair] = true;
  }
  return static_cast<short>(pair);
}

void TerminalPresenter::DrawCell(int col, int row, uint8_t ch, uint8_t attr, bool blink) {
  TerminalLook look = LookOf(attr, blink, colours_ >= 16 ? 16 : 8);
  attr_t a = A_NORMAL;
  if (look.bold) a |= A_BOLD;
  if (look.blink) a |= A_BLINK;
  if (look.reverse) a |= A_REVERSE;
  if (colours_ == 0) {
    // No colours at all: light text is bold, text on a coloured background is reversed.
    if (look.fg >= 8 || (attr & 0x08)) a |= A_BOLD;
    if ((attr & 0x70) != 0) a |= A_REVERSE;
  }
  wchar_t wch[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), 0};
  cchar_t cc;
  setcchar(&cc, wch, a, PairOf(look.fg, look.bg), nullptr);
  mvadd_wch(row - 1, col - 1, &cc);
}

void TerminalPresenter::ShowTooSmall() {
  erase();
  attrset(A_NORMAL);
  std::string text = "This program needs a terminal of 80 x 25 characters; this one has " +
                     std::to_string(COLS) + " x " + std::to_string(LINES) +
                     ". Please make the window larger.";
  // Wrapped at word boundaries to the width there is.
  int width = COLS > 0 ? COLS : 1, row = 0;
  std::size_t at = 0;
  while (at < text.size() && row < LINES) {
    std::size_t len = std::min<std::size_t>(width, text.size() - at);
    if (at + len < text.size()) {
      std::size_t space = text.rfind(' ', at + len);
      if (space != std::string::npos && space > at) len = space - at;
    }
    mvaddnstr(row++, 0, text.c_str() + at, static_cast<int>(len));
    at += len;
    while (at < text.size() && text[at] == ' ') ++at;
  }
  refresh();
}

bool TerminalPresenter::TooSmall() const {
  if (!scr_) return false;
  set_term(scr_);
  return LINES < kRows || COLS < kCols;
}

void TerminalPresenter::Present(const Screen& screen) {
  if (!scr_) return;
  bool small = TooSmall();
  if (small) {
    if (!tooSmall_ || fullRedraw_) ShowTooSmall();
    tooSmall_ = true;
    fullRedraw_ = false;
    return;
  }
  if (tooSmall_) {
    tooSmall_ = false;
    fullRedraw_ = true;
    erase();
  }
  if (screen.Bells() != bells_) {
    // One beep for however many bells rang since the last drawing, as a speaker would sound.
    if (bells_ >= 0) beep();
    bells_ = screen.Bells();
  }
  bool cursorMoved = screen.CursorCol() != cursorCol_ || screen.CursorRow() != cursorRow_;
  int shown = screen.CursorVisible() ? 1 : 0;
  if (!fullRedraw_ && screen.Generation() == generation_ && !cursorMoved && shown == cursorShown_)
    return;
  if (screen.BlinkEnabled() != blink_) {
    blink_ = screen.BlinkEnabled();
    fullRedraw_ = true;
  }
  const uint8_t* mem = screen.Memory();
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      const uint8_t* cell = mem + ((row - 1) * kCols + col - 1) * 2;
      uint16_t word = static_cast<uint16_t>(cell[0] | (cell[1] << 8));
      if (!fullRedraw_ && shadow_[row - 1][col - 1] == word) continue;
      shadow_[row - 1][col - 1] = word;
      DrawCell(col, row, cell[0], cell[1], blink_);
    }
  if (shown != cursorShown_) {
    curs_set(shown);
    cursorShown_ = shown;
  }
  cursorCol_ = screen.CursorCol();
  cursorRow_ = screen.CursorRow();
  move(cursorRow_ - 1, cursorCol_ - 1);
  generation_ = screen.Generation();
  fullRedraw_ = false;
  refresh();
}

}  // namespace plat
