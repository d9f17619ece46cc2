#pragma once
// The one-line text editor behind every text, number and symbol field of BrimSet.
//
// It edits at the cursor: the field is drawn as `width` fill characters in fillColour with the
// value over them in textColour (both are text colours in the console's sense, laid over the
// background the caller has set, so 143 on blue is white on light blue). The editor always
// inserts; it takes at most `width` characters, but a longer value is shown whole and may be
// shortened. Keys: Left, Right, Home, End, Del, Backspace, Ctrl-Y (clear), Enter (keep the
// edited text), Esc (keep the old value); Tab and the other control codes below 27 are ignored.
// Afterwards the background is black.
#include <cstdint>
#include <string>

namespace brimset {

constexpr uint8_t kFieldFill = 0xB0;       // "░"
constexpr uint8_t kFieldTextColour = 143;  // white, light background
constexpr uint8_t kFieldFillColour = 129;  // blue, light background

void FieldEditor(std::string& value, uint8_t fill, int width, uint8_t textColour,
                 uint8_t fillColour);

}  // namespace brimset
