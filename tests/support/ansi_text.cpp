/*
 * Runs each byte through a three-state machine that holds an ESC back until the following byte
 * shows whether it opens a sequence.
 */
#include "support/ansi_text.h"

void AnsiStripper::Take(std::string_view piece, std::string& text) {
  for (char c : piece) {
    switch (state_) {
      case State::kText:
        if (c == '\x1b') state_ = State::kEscape;
        else text += c;
        break;
      case State::kEscape:
        if (c == '[') {
          state_ = State::kSequence;
          break;
        }
        // ESC "A" puts out both bytes; ESC ESC "[m" puts out one ESC and drops the rest.
        text += '\x1b';
        if (c == '\x1b') break;  // a new escape, held in its turn
        text += c;
        state_ = State::kText;
        break;
      case State::kSequence:
        if (c >= '@' && c <= '~') state_ = State::kText;
        break;
    }
  }
}

std::string WithoutAnsi(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  AnsiStripper stripper;
  stripper.Take(bytes, text);
  return text;
}
