#pragma once
// The PC's 80 x 25 colour text screen, as a pure in-memory model.
//
// Text memory is 4000 bytes: the cell of (column, row), both counted from 1, is the 16-bit word
// at byte offset ((row - 1) * 80 + column - 1) * 2, character (code page 437) in the low byte,
// attribute in the high byte. Two more bytes follow it, as on the adapter, so that a 4002-byte
// copy of the screen start is possible.
//
// On top of the memory sit the console services of a DOS text-mode program: a text window,
// a cursor, a current attribute with the CRT rules (a text colour of 16 or more sets the blink
// bit), character output with CR, LF, BS and BEL, clearing, and the video BIOS calls.
//
// Until the first full-screen operation (a clear, a cursor move, a window change or a direct
// cell write) the screen is in stream mode: what is written is also handed, character by
// character, to a StreamSink, so that a presenter can show it as ordinary terminal lines.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace plat {

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr std::size_t kScreenBytes = 4000;
constexpr std::size_t kStashBytes = 4002;

struct TextWindow {
  int left = 1, top = 1, right = kCols, bottom = kRows;  // screen coordinates, inclusive
};

// Receives the screen's output while it is in stream mode.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  virtual void StreamChar(uint8_t ch, uint8_t attr) = 0;  // CR and LF arrive as themselves
  virtual void StreamEnded() = 0;                         // the first full-screen operation
};

class Screen {
 public:
  Screen();

  // --- text memory ---
  uint8_t* Memory() { return mem_.data(); }
  const uint8_t* Memory() const { return mem_.data(); }
  uint8_t CharAt(int col, int row) const;
  uint8_t AttrAt(int col, int row) const;
  std::string RowText(int row) const;  // the 80 characters of a row, as stored
  // Writes one cell straight into memory (no cursor, window or attribute involved);
  // positions outside the screen are ignored.
  void PokeCell(int col, int row, uint8_t ch, uint8_t attr);
  // Copies bytes into memory from offset 0 (at most kStashBytes).
  void PokeMemory(const uint8_t* src, std::size_t n);

  // --- console services (positions relative to the window, from 1) ---
  void Window(int left, int top, int right, int bottom);  // an invalid rectangle is ignored
  TextWindow GetWindow() const { return win_; }
  int WhereX() const { return curCol_ - win_.left + 1; }
  int WhereY() const { return curRow_ - win_.top + 1; }
  int CursorCol() const { return curCol_; }  // screen coordinates
  int CursorRow() const { return curRow_; }
  void GotoXY(int x, int y);  // outside the window: the cursor stays where it is
  uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(uint8_t a) { attr_ = a; }
  void TextColor(int c);       // bits 0-3 and 7 from c (c >= 16 sets blink), background kept
  void TextBackground(int c);  // bits 4-6 from the low three bits of c
  void Write(uint8_t ch);      // CR, LF, BS, BEL act; any other byte is shown as its glyph
  void Write(std::string_view text);
  void WriteLn();  // CR LF
  void ClrScr();   // clears the window in the current attribute, cursor to its top left
  void ClrEol();   // clears from the cursor to the window's right edge

  // --- video BIOS ---
  void SetCursorShape(uint8_t startLine, uint8_t endLine) {
    cursorStart_ = startLine;
    cursorEnd_ = endLine;
  }
  uint8_t CursorStartLine() const { return cursorStart_; }
  uint8_t CursorEndLine() const { return cursorEnd_; }
  bool CursorVisible() const { return (cursorStart_ & 0x20) == 0; }
  std::pair<uint8_t, uint8_t> ReadCharAttr() const;         // INT 10h 08h: at the cursor
  void WriteCharAttr(uint8_t ch, uint8_t attr, int count);  // INT 10h 09h: cursor not moved
  int VideoMode() const { return 3; }                       // 80 x 25 colour text
  bool BlinkEnabled() const { return blink_; }              // false: bright backgrounds
  void SetBlinkEnabled(bool on);

  int Bells() const { return bells_; }  // BEL characters written so far

  // --- presenters ---
  bool InStreamMode() const { return stream_; }
  void SetStreamSink(StreamSink* sink) { sink_ = sink; }
  uint64_t Generation() const { return generation_; }  // grows on every visible change

 private:
  void EndStream();
  void Changed() { ++generation_; }
  void ScrollWindowUp();
  uint8_t& CellChar(int col, int row) { return mem_[((row - 1) * kCols + col - 1) * 2]; }
  uint8_t& CellAttr(int col, int row) { return mem_[((row - 1) * kCols + col - 1) * 2 + 1]; }

  std::array<uint8_t, kStashBytes> mem_{};
  TextWindow win_;
  int curCol_ = 1, curRow_ = 1;
  uint8_t attr_ = 7;
  uint8_t cursorStart_ = 6, cursorEnd_ = 7;
  bool blink_ = true;
  int bells_ = 0;
  bool stream_ = true;
  StreamSink* sink_ = nullptr;
  uint64_t generation_ = 0;
};

}  // namespace plat
