#include "platform/terminal/line_stream.h"

#include "platform/cp437.h"
#include "platform/terminal/attr_colours.h"

namespace plat {

void LineStream::ResetColour() {
  if (attrShown_ != -1) out_ += "\x1b[0m";
  attrShown_ = -1;
}

void LineStream::FlushPlainLine() {
  for (char c : line_) AppendUtf8(out_, Cp437ToUnicode(static_cast<uint8_t>(c)));
  out_ += '\n';
  line_.clear();
}

void LineStream::Glyph(uint8_t ch, uint8_t attr) {
  // A line longer than the screen is wide goes out whole: a log that records it, or a
  // terminal that wraps it at its own width, gets the line and not two pieces of it.
  if (style_ == Style::kPlain) {
    if (static_cast<int>(line_.size()) <= col_) line_.resize(col_ + 1, ' ');
    line_[col_++] = static_cast<char>(ch);
    return;
  }
  // Light grey on black is how the shell's own text looks: leave the terminal's colours alone.
  int wanted = attr == 0x07 ? -1 : attr;
  if (wanted != attrShown_) {
    if (wanted == -1) ResetColour();
    else out_ += SgrOf(attr, blink_, colours_);
    attrShown_ = wanted;
  }
  AppendUtf8(out_, Cp437ToUnicode(ch));
  ++col_;
}

void LineStream::Put(uint8_t ch, uint8_t attr) {
  switch (ch) {
    case 7:
      if (style_ == Style::kColour) out_ += '\a';
      return;
    case 8:
      if (col_ > 0) {
        --col_;
        if (style_ == Style::kColour) out_ += '\b';
      }
      return;
    case 10:
      if (style_ == Style::kPlain) {
        FlushPlainLine();
      } else {
        // The terminal's own newline handling may be off: return to the line's start here.
        ResetColour();
        out_ += col_ == 0 ? "\n" : "\r\n";
        col_ = 0;
      }
      return;
    case 13:
      col_ = 0;
      if (style_ == Style::kColour) out_ += '\r';
      return;
    default: Glyph(ch, attr);
  }
}

void LineStream::EndLine() {
  if (style_ == Style::kPlain) {
    if (!line_.empty()) FlushPlainLine();
  } else {
    ResetColour();
    if (col_ > 0) out_ += "\r\n";
  }
  col_ = 0;
}

std::string LineStream::Take() {
  std::string s;
  s.swap(out_);
  return s;
}

}  // namespace plat
