#include "platform/terminal/screen.h"

#include <algorithm>
#include <cstring>

namespace plat {

Screen::Screen() {
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      CellChar(col, row) = ' ';
      CellAttr(col, row) = 7;
    }
}

uint8_t Screen::CharAt(int col, int row) const {
  if (col < 1 || col > kCols || row < 1 || row > kRows) return 0;
  return mem_[((row - 1) * kCols + col - 1) * 2];
}

uint8_t Screen::AttrAt(int col, int row) const {
  if (col < 1 || col > kCols || row < 1 || row > kRows) return 0;
  return mem_[((row - 1) * kCols + col - 1) * 2 + 1];
}

std::string Screen::RowText(int row) const {
  std::string s;
  for (int col = 1; col <= kCols; ++col) s += static_cast<char>(CharAt(col, row));
  return s;
}

void Screen::PokeCell(int col, int row, uint8_t ch, uint8_t attr) {
  if (col < 1 || col > kCols || row < 1 || row > kRows) return;
  EndStream();
  CellChar(col, row) = ch;
  CellAttr(col, row) = attr;
  Changed();
}

void Screen::PokeMemory(const uint8_t* src, std::size_t n) {
  EndStream();
  std::memcpy(mem_.data(), src, std::min(n, kStashBytes));
  Changed();
}

void Screen::EndStream() {
  if (!stream_) return;
  stream_ = false;
  if (sink_) sink_->StreamEnded();
}

void Screen::Window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kCols || bottom > kRows || left > right || top > bottom)
    return;
  TextWindow w{left, top, right, bottom};
  if (w.left == win_.left && w.top == win_.top && w.right == win_.right &&
      w.bottom == win_.bottom) {
    GotoXY(1, 1);
    return;
  }
  EndStream();
  win_ = w;
  curCol_ = left;
  curRow_ = top;
  Changed();
}

void Screen::GotoXY(int x, int y) {
  int col = win_.left + x - 1, row = win_.top + y - 1;
  if (x < 1 || y < 1 || col > win_.right || row > win_.bottom) return;
  if (col == curCol_ && row == curRow_) return;
  EndStream();
  curCol_ = col;
  curRow_ = row;
  Changed();
}

void Screen::TextColor(int c) {
  attr_ = static_cast<uint8_t>((attr_ & 0x70) | (c & 0x0F) | ((c & 0xF0) ? 0x80 : 0));
}

void Screen::TextBackground(int c) {
  attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((c & 7) << 4));
}

void Screen::ScrollWindowUp() {
  for (int row = win_.top; row < win_.bottom; ++row)
    for (int col = win_.left; col <= win_.right; ++col) {
      CellChar(col, row) = CellChar(col, row + 1);
      CellAttr(col, row) = CellAttr(col, row + 1);
    }
  for (int col = win_.left; col <= win_.right; ++col) {
    CellChar(col, win_.bottom) = ' ';
    CellAttr(col, win_.bottom) = attr_;
  }
}

void Screen::Write(uint8_t ch) {
  if (stream_ && sink_) sink_->StreamChar(ch, attr_);
  switch (ch) {
    case 7: ++bells_; return;
    case 8:
      if (curCol_ > win_.left) --curCol_;
      break;
    case 10:
      if (curRow_ < win_.bottom) ++curRow_;
      else ScrollWindowUp();
      break;
    case 13: curCol_ = win_.left; break;
    default:
      CellChar(curCol_, curRow_) = ch;
      CellAttr(curCol_, curRow_) = attr_;
      if (++curCol_ > win_.right) {
        curCol_ = win_.left;
        if (curRow_ < win_.bottom) ++curRow_;
        else ScrollWindowUp();
      }
  }
  Changed();
}

void Screen::Write(std::string_view text) {
  for (char c : text) Write(static_cast<uint8_t>(c));
}

void Screen::WriteLn() {
  Write(13);
  Write(10);
}

void Screen::ClrScr() {
  EndStream();
  for (int row = win_.top; row <= win_.bottom; ++row)
    for (int col = win_.left; col <= win_.right; ++col) {
      CellChar(col, row) = ' ';
      CellAttr(col, row) = attr_;
    }
  curCol_ = win_.left;
  curRow_ = win_.top;
  Changed();
}

void Screen::ClrEol() {
  EndStream();
  for (int col = curCol_; col <= win_.right; ++col) {
    CellChar(col, curRow_) = ' ';
    CellAttr(col, curRow_) = attr_;
  }
  Changed();
}

std::pair<uint8_t, uint8_t> Screen::ReadCharAttr() const {
  return {CharAt(curCol_, curRow_), AttrAt(curCol_, curRow_)};
}

void Screen::WriteCharAttr(uint8_t ch, uint8_t attr, int count) {
  EndStream();
  // The BIOS call runs on in reading order from the cursor and stops at the screen's end.
  int offset = (curRow_ - 1) * kCols + curCol_ - 1;
  for (int i = 0; i < count && offset + i < kCols * kRows; ++i) {
    mem_[(offset + i) * 2] = ch;
    mem_[(offset + i) * 2 + 1] = attr;
  }
  Changed();
}

void Screen::SetBlinkEnabled(bool on) {
  blink_ = on;
  Changed();
}

}  // namespace plat
