#pragma once
// Text files the programs only read (drop files, word lists), read line by line with bounds.
//
// Such files come from outside (a BBS package, a sysop's editor), so nothing in them is
// trusted: a line is cut to the length its field holds and the rest of it is skipped without
// being kept, only the lines asked for are read, and the file is opened without waiting, so
// that a FIFO or a device named in its place (/dev/zero, a pipe nobody writes) is refused
// instead of blocking or filling memory. Only a regular file (or a link to one) is read.
//
// Reading stops after the first kMaxTextFileBytes bytes, as at the end of the file: no text
// file these programs read comes near that size, and a huge file with no line end (a sparse
// file, a disk image named by mistake) would otherwise be read to its end to skip one line.
//
// Lines end with CR LF or LF alone; the last line may have no line end. Bytes are kept as they
// are (code page 437), a NUL included. Read errors throw RunError (100) naming the file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Dos;

inline constexpr std::size_t kMaxTextFileBytes = 16u << 20;

class TextFileReader {
 public:
  // Opens the file for reading. IsOpen() is false when it is missing or is not a regular file;
  // any other failure to open it throws RunError.
  TextFileReader(const Dos& dos, std::string_view dosPath, std::size_t maxLineBytes);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The next line, without its line end and cut to maxLineBytes; nullopt at the end of the file.
  std::optional<std::string> NextLine();

 private:
  bool Fill();  // reads the next block; false at the end of the file

  int fd_ = -1;
  std::string name_;
  std::size_t maxLineBytes_;
  char buf_[8192];
  std::size_t at_ = 0, end_ = 0;
  std::size_t readSoFar_ = 0;
  bool ended_ = false;
};

// The first maxLines lines of a text file, each cut to maxLineBytes; nullopt when the file is
// missing or is not a regular file. An empty file has no lines.
std::optional<std::vector<std::string>> ReadTextLines(const Dos& dos, std::string_view dosPath,
                                                      std::size_t maxLines,
                                                      std::size_t maxLineBytes);

}  // namespace plat
