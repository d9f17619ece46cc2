#pragma once
// What a caller types through a board that translates the door's output itself but passes the
// caller's keys on as they come: one board line serves callers on CP437 terminals and callers on
// UTF-8 terminals alike, and nothing says which a caller is.
//
// Each character is read on its own: a byte sequence that is well-formed UTF-8 (two to four
// bytes, no overlong form, no surrogate, nothing beyond U+10FFFF) and names a character code page
// 437 has becomes that character's byte; a well-formed sequence of a character the code page
// lacks is refused (the caller hears a bell, the door sees nothing); every other byte is the
// CP437 byte it is, so a CP437 terminal's 82h is still "é". A lead byte waits for the rest of its
// character at most kBoardSequenceMs: a terminal sends a character in one piece, while a person
// on a CP437 terminal typing "ß" (E1h) must see it echoed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

constexpr int64_t kBoardSequenceMs = 50;

class BoardTypingToCp437 {
 public:
  // Appends the CP437 bytes of what arrived at nowMs; gives the number of characters refused.
  std::size_t Feed(std::string_view data, int64_t nowMs, std::string& out);
  // A character begun more than kBoardSequenceMs before nowMs is taken byte by byte as it is.
  void Expire(int64_t nowMs, std::string& out);
  // Bytes of a character not yet whole are held until DeadlineMs().
  bool Holding() const { return !held_.empty(); }
  int64_t DeadlineMs() const { return heldSinceMs_ + kBoardSequenceMs; }

 private:
  std::size_t Take(uint8_t b, std::string& out);
  std::string held_;
  int64_t heldSinceMs_ = 0;
};

}  // namespace plat
