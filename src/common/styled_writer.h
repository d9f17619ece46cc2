#pragma once
// The writers the door uses for its prompts: plain text and colours through the driver (both
// the caller and the local screen), and text coloured by character class.
//
// Class colours: punctuation light blue (9), digits light cyan (11), upper-case letters light
// grey (7), lower-case letters white (15), characters 128-254 blue (1). Blanks, control
// characters, 127 and 255 keep the colour of the character before them.
#include <cstdint>
#include <string>

namespace common {

void PutText(const std::string& text);  // DisplayText with no line end
void PutLine(const std::string& text);  // DisplayText with one line end
void SetColour(uint8_t attr);           // the attribute, unchanged, to SetTextAttr
void SetForeground(uint8_t colour);     // SetTextFg: the background stays

// Writes at most maxLen characters of the text, each in its class colour on black. A text
// holding an ESC anywhere is prepared ANSI: it is written whole, uncoloured and uncut, with
// every clear-screen sequence taken out.
void WriteStyled(const std::string& text, int maxLen);

// The same colouring, on the local screen only (never to the caller), over the whole text;
// only the foreground changes. No line end follows.
void WriteStyledLocal(const std::string& text);

}  // namespace common
