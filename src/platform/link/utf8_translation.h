#pragma once
// The translation between the door's code page 437 and a caller's UTF-8, done in the link.
//
// Out: the bytes a terminal acts on stay themselves (NUL, BEL, BS, TAB, LF, FF, CR and ESC, so
// every ANSI sequence passes untouched); every other byte is a glyph on the PC screen and
// leaves as the UTF-8 of the same character the local screen shows (the smileys and arrows of
// 01h-1Fh, the house at 7Fh, the box drawing above 7Fh).
//
// In: UTF-8 is decoded, a character split across reads included, and each character code page
// 437 has becomes its byte; ASCII, controls included, is itself. A character the code page
// lacks, and every malformed sequence (a stray continuation byte, a lead byte cut short, an
// overlong form, a surrogate, a value beyond U+10FFFF), is dropped whole: the door sees nothing
// of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Appends the UTF-8 form of CP437 text.
void AppendCp437AsUtf8(std::string_view cp437, std::string& out);

class Utf8ToCp437 {
 public:
  // Appends the CP437 bytes of what the caller typed; an unfinished character waits for the
  // next call. Gives the number of characters and malformed sequences dropped.
  std::size_t Feed(const char* data, std::size_t n, std::string& out);
  std::size_t Feed(std::string_view data, std::string& out) {
    return Feed(data.data(), data.size(), out);
  }

 private:
  char32_t code_ = 0;   // the character read so far
  char32_t least_ = 0;  // the least value its length may carry (shorter forms are overlong)
  int left_ = 0;        // continuation bytes still to come
};

}  // namespace plat
