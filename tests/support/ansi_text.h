#pragma once
// What a caller reads of the door's bytes: the text without its ANSI control sequences (ESC "[",
// parameter bytes, and one final byte from "@" to "~"). An ESC that starts no such sequence is
// text like any other byte.
#include <string>
#include <string_view>

// For bytes that arrive in pieces: a sequence split between two pieces is still taken out whole.
class AnsiStripper {
 public:
  // Appends to text what of piece is not part of a sequence.
  void Take(std::string_view piece, std::string& text);

 private:
  enum class State { kText, kEscape, kSequence } state_ = State::kText;
};

std::string WithoutAnsi(std::string_view bytes);
