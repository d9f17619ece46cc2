#pragma once
// The short answers of the door: an answer typed into a coloured field, and the keys of the
// shared prompt line (the position the note editor saved with ESC[s under the note).
#include <cstdint>
#include <string>

namespace door {

// ColorHeaderText on ColorHeaderBackground, as one text attribute: the colours of the answer
// fields and of the note lines on the entry screen.
uint8_t HeaderColours();

// Reads an answer of at most width characters in a field of width blanks in the header colours
// (ColorHeaderText on ColorHeaderBackground); afterwards the colour is white on black. The
// driver's InputLine does the editing and takes only printable ASCII. The carrier and the
// caller's minutes are checked while it waits for each key.
std::string InputField(int width);

// Goes back to the shared prompt line (ESC[u), clears it and writes the prompt.
void ShowPrompt(const std::string& prompt);

// Waits for a key from the caller or the local keyboard that, upper-cased, is one of choices,
// and returns it upper-cased. Every other key, Enter included, is ignored. The carrier and the
// caller's minutes are checked while it waits.
char ReadChoice(const std::string& choices);

// ShowPrompt, then ReadChoice("YN"): true for Y.
bool AskYesNo(const std::string& prompt);

}  // namespace door
