#pragma once
// What the screen writes before its first full-screen operation, formatted as ordinary lines of
// UTF-8 text: coloured for a terminal, where the lines stay in the scroll-back like any
// command's output, or plain for a file or pipe.
//
// Coloured lines carry each attribute change as an SGR sequence and end with the attributes
// reset, so that no colour spills past the line. Plain lines keep the screen's own behaviour
// within the line (CR returns to its start, BS steps back, later characters overwrite) and
// leave as the finished text. Neither is broken at 80 columns: each line goes out whole,
// however long.
#include <cstdint>
#include <string>

#include "platform/terminal/screen.h"

namespace plat {

class LineStream {
 public:
  enum class Style { kColour, kPlain };
  LineStream(Style style, int terminalColours) : style_(style), colours_(terminalColours) {}

  void Put(uint8_t ch, uint8_t attr);
  // Ends a line left open (a prompt still waiting) so the next output starts on a line of its
  // own; nothing happens when the last line is complete.
  void EndLine();
  // The text formatted so far, taken out.
  std::string Take();
  bool HasOutput() const { return !out_.empty(); }
  std::size_t OutputSize() const { return out_.size(); }
  void SetBlinkEnabled(bool on) { blink_ = on; }

 private:
  void Glyph(uint8_t ch, uint8_t attr);
  void ResetColour();
  void FlushPlainLine();

  Style style_;
  int colours_;
  bool blink_ = true;
  std::string out_;
  int col_ = 0;         // column of the next character, from 0
  int attrShown_ = -1;  // the attribute the terminal is set to; -1: its default
  std::string line_;    // plain style: the line being written, as CP437
};

}  // namespace plat
