/*
 * Runs a one-line edit at the cursor: FieldEditor reads keys and passes them to a Field, which
 * keeps the text and the edit position and repaints the cells each change touches. The caller's
 * string is written only when Enter ends the loop, so Esc needs no undo.
 */
#include "cfgutil/field_editor.h"

#include "platform/platform.h"

namespace brimset {

namespace {

constexpr int kEnter = 13, kEsc = 27, kBackspace = 8, kCtrlY = 25;

// Leaves out 8, 13, 25 and 27, which the key loop acts on itself. Codes 28 to 31 are not listed
// either, so they are inserted as characters.
bool IgnoredControl(int key) {
  return (key >= 1 && key <= 7) || (key >= 9 && key <= 12) || (key >= 14 && key <= 24) || key == 26;
}

class Field {
 public:
  // Takes the current cursor position as the field's first cell, so the caller must place the
  // cursor beforehand.
  Field(uint8_t fill, int width, uint8_t textColour, uint8_t fillColour)
      : s_(plat::Pc().screen()),
        x0_(s_.WhereX()),
        y0_(s_.WhereY()),
        fill_(fill),
        width_(width),
        textColour_(textColour),
        fillColour_(fillColour) {}

  void Start(const std::string& value) {
    Fill(width_);
    s_.GotoXY(x0_, y0_);
    Text(value);
    text_ = value;
    pos_ = Len() + 1;
  }

  void Left() {
    if (pos_ > 1) Place(--pos_);
  }
  void Right() {
    if (pos_ <= Len()) Place(++pos_);
  }
  void Home() { Place(pos_ = 1); }
  void End() { Place(pos_ = Len() + 1); }

  void Del() {
    if (pos_ > Len()) return;
    text_.erase(pos_ - 1, 1);
    RedrawTail(1);
  }

  // RedrawTail writes from wherever the cursor stands, so the cursor has to move left first.
  void Backspace() {
    if (pos_ <= 1) return;
    text_.erase(pos_ - 2, 1);
    Place(--pos_);
    RedrawTail(1);
  }

  void Clear() {
    for (int i = Len(); i >= 1; --i) {
      s_.GotoXY(x0_ + i - 1, y0_);
      s_.TextColor(fillColour_);
      s_.Write(fill_);
    }
    text_.clear();
    Place(pos_ = 1);
  }

  // For example, X at position 2 of "abc" rewrites "Xbc" from there, refills the rest of the width
  // and leaves the position at 3.
  void Insert(uint8_t ch) {
    if (Len() >= width_) return;
    if (pos_ == Len() + 1) {
      text_ += static_cast<char>(ch);
      Text(std::string(1, static_cast<char>(ch)));
    } else {
      text_.insert(text_.begin() + (pos_ - 1), static_cast<char>(ch));
      Text(text_.substr(pos_ - 1));
      Fill(width_ - Len());
      Place(pos_ + 1);
    }
    ++pos_;
  }

  const std::string& text() const { return text_; }

 private:
  int Len() const { return static_cast<int>(text_.size()); }
  void Place(int pos) { s_.GotoXY(x0_ + pos - 1, y0_); }
  void Text(const std::string& t) {
    s_.TextColor(textColour_);
    s_.Write(t);
  }
  void Fill(int n) {
    if (n <= 0) return;
    s_.TextColor(fillColour_);
    s_.Write(std::string(n, static_cast<char>(fill_)));
  }
  // After a character was taken out at the cursor: the rest of the text moves left over it and
  // the freed places at its end get fill characters again.
  void RedrawTail(int freed) {
    Text(text_.substr(pos_ - 1));
    Fill(freed);
    Place(pos_);
  }

  // Must stay declared before x0_ and y0_, whose initialisers read the cursor through it.
  plat::Screen& s_;
  int x0_, y0_;
  uint8_t fill_;
  int width_;
  uint8_t textColour_, fillColour_;
  std::string text_;
  // Counted from 1; Len() + 1 is the place just after the text.
  int pos_ = 1;
};

}  // namespace

void FieldEditor(std::string& value, uint8_t fill, int width, uint8_t textColour,
                 uint8_t fillColour) {
  Field field(fill, width, textColour, fillColour);
  field.Start(value);
  int key = 0;
  while (key != kEnter && key != kEsc) {
    key = plat::Pc().ReadKey();
    // An extended key arrives as 0 followed by its scan code. key stays 0, so a scan code of 13 or
    // 27 cannot end the loop.
    if (key == 0) {
      switch (plat::Pc().ReadKey()) {
        case plat::kScanLeft: field.Left(); break;
        case plat::kScanRight: field.Right(); break;
        case plat::kScanHome: field.Home(); break;
        case plat::kScanEnd: field.End(); break;
        case plat::kScanDel: field.Del(); break;
        default: break;
      }
      continue;  // an extended key is handled and forgotten, whatever its scan code
    }
    if (IgnoredControl(key)) continue;
    if (key == kCtrlY) field.Clear();
    else if (key == kBackspace) field.Backspace();
    else if (key != kEnter && key != kEsc) field.Insert(static_cast<uint8_t>(key));
  }
  if (key == kEnter) value = field.text();
  plat::Pc().screen().TextBackground(0);
}

}  // namespace brimset
