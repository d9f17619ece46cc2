#include "platform/terminal/local_output.h"

#include <unistd.h>

#include "platform/fatal_signals.h"
#include "platform/same_file.h"
#include "platform/standard_streams.h"

namespace plat {
namespace {

// A line written out flows on as it comes, in pieces of this size at most.
constexpr std::size_t kLineFlushBytes = 4096;

// Killed in the middle of a coloured line: the shell's prompt must not come up in its colours.
void ResetColoursFromSignal(void*) {
  static const char kReset[] = "\x1b[0m";
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, kReset, sizeof kReset - 1);
}

}  // namespace

LocalOutput::LocalOutput(const Screen& screen, int headlessFd)
    : screen_(screen), headlessFd_(headlessFd) {}

LocalOutput::~LocalOutput() { RemoveFatalRestore(colourSlot_); }

void LocalOutput::UseTerminal(int colours) {
  if (place_ != Place::kHeadless) return;
  place_ = Place::kTerminal;
  colourLines_ = LineStream(LineStream::Style::kColour, colours >= 16 ? 16 : 8);
  colourSlot_ = AddFatalRestore(&ResetColoursFromSignal, nullptr);
}

void LocalOutput::Hold() {
  if (!held_) held_.emplace();
}

void LocalOutput::Release() {
  if (!held_) return;
  std::vector<std::pair<uint8_t, uint8_t>> held = std::move(*held_);
  held_.reset();
  for (auto [ch, attr] : held) StreamChar(ch, attr);
  Present();
}

void LocalOutput::WriteOut(int fd, const std::string& bytes) {
  if (fd < 0) return;
  if (!WriteWhole(fd, bytes) && fd == STDOUT_FILENO && place_ == Place::kTerminal)
    place_ = Place::kTerminalGone;
}

void LocalOutput::StreamChar(uint8_t ch, uint8_t attr) {
  if (held_) {
    held_->emplace_back(ch, attr);
    return;
  }
  if (OnTerminal()) {
    colourLines_.SetBlinkEnabled(screen_.BlinkEnabled());
    colourLines_.Put(ch, attr);
    if (ch == 10 || colourLines_.OutputSize() > kLineFlushBytes) {
      if (place_ == Place::kTerminal) WriteOut(STDOUT_FILENO, colourLines_.Take());
      else colourLines_.Take();
    }
  } else {
    plainLines_.Put(ch, attr);
    if (ch == 10 || plainLines_.OutputSize() > kLineFlushBytes)
      WriteOut(headlessFd_, plainLines_.Take());
  }
}

void LocalOutput::NoteLine(const std::string& line) {
  if (OnTerminal() || held_ || headlessFd_ < 0) return;
  LineStream note(LineStream::Style::kPlain, 0);
  for (char ch : line) note.Put(static_cast<uint8_t>(ch), 7);
  note.Put(10, 7);
  WriteOut(headlessFd_, note.Take());
}

void LocalOutput::StreamEnded() {
  if (drawing_ == Drawing::kLines) drawing_ = Drawing::kScreenDue;
}

void LocalOutput::Present() {
  if (held_) return;
  if (!OnTerminal()) {
    if (plainLines_.HasOutput()) WriteOut(headlessFd_, plainLines_.Take());
    return;
  }
  if (place_ == Place::kTerminalGone) return;
  if (colourLines_.HasOutput()) WriteOut(STDOUT_FILENO, colourLines_.Take());
  if (drawing_ == Drawing::kLines || drawing_ == Drawing::kFailed) return;
  if (drawing_ == Drawing::kScreenDue) {
    // The stream's last line is left complete above the full-screen drawing.
    colourLines_.EndLine();
    WriteOut(STDOUT_FILENO, colourLines_.Take());
    if (!presenter_.Start()) {
      drawing_ = Drawing::kFailed;
      return;
    }
    drawing_ = Drawing::kFullScreen;
  }
  if (watchTooSmall_) watchTooSmall_(presenter_.TooSmall());
  presenter_.Present(screen_);
}

void LocalOutput::Resized() { presenter_.Resized(); }

void LocalOutput::WriteFinalRows(LineStream& lines, int fd) {
  auto blank = [&](int col, int row) {
    uint8_t ch = screen_.CharAt(col, row), attr = screen_.AttrAt(col, row);
    bool plainBackground = (attr & 0x70) == 0 && (screen_.BlinkEnabled() || !(attr & 0x80));
    return (ch == ' ' || ch == 0 || ch == 0xFF) && plainBackground;
  };
  auto lastCol = [&](int row) {
    int col = kCols;
    while (col >= 1 && blank(col, row)) --col;
    return col;
  };
  int first = 1, last = kRows;
  while (first <= kRows && lastCol(first) == 0) ++first;
  while (last >= first && lastCol(last) == 0) --last;
  lines.SetBlinkEnabled(screen_.BlinkEnabled());
  for (int row = first; row <= last; ++row) {
    int end = lastCol(row);
    for (int col = 1; col <= end; ++col)
      lines.Put(screen_.CharAt(col, row), screen_.AttrAt(col, row));
    lines.Put(13, 7);
    lines.Put(10, 7);
  }
  lines.EndLine();
  WriteOut(fd, lines.Take());
}

void LocalOutput::End() {
  const bool leftTheStream = drawing_ != Drawing::kLines;
  if (held_) {
    // Nobody can yet tell who sits at the terminal: someone must still learn why it ended.
    LineStream lines(LineStream::Style::kPlain, 0);
    for (auto [ch, attr] : *held_) lines.Put(ch, attr);
    held_.reset();
    lines.EndLine();
    WriteOut(STDERR_FILENO, lines.Take());
    if (leftTheStream) WriteFinalRows(lines, STDERR_FILENO);
    linesReachedStderr_ = true;
  } else if (OnTerminal()) {
    if (place_ == Place::kTerminal) {
      if (drawing_ == Drawing::kFullScreen) {
        presenter_.Present(screen_);
        presenter_.Stop();
        WriteFinalRows(colourLines_, STDOUT_FILENO);
      } else if (leftTheStream) {
        WriteFinalRows(colourLines_, STDOUT_FILENO);
      } else {
        colourLines_.EndLine();
        WriteOut(STDOUT_FILENO, colourLines_.Take());
      }
    }
    linesReachedStderr_ = isatty(STDERR_FILENO) && SameFile(STDERR_FILENO, STDOUT_FILENO);
  } else {
    plainLines_.EndLine();
    WriteOut(headlessFd_, plainLines_.Take());
    if (leftTheStream) WriteFinalRows(plainLines_, headlessFd_);
    linesReachedStderr_ = headlessFd_ >= 0 && SameFile(headlessFd_, STDERR_FILENO);
  }
  RemoveFatalRestore(colourSlot_);
  colourSlot_ = -1;
}

}  // namespace plat
