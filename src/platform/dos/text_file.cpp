/*
 * Turns a DOS path into a bounded stream of lines. The constructor opens the file, Fill() loads
 * one block at a time into buf_, and NextLine() cuts lines out of it. The bytes still to be handed
 * out lie between at_ and end_, and a new block is read only once the two meet.
 */
#include "platform/dos/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/file_access.h"

namespace plat {

TextFileReader::TextFileReader(const Dos& dos, std::string_view dosPath, std::size_t maxLineBytes)
    : name_(dosPath), maxLineBytes_(maxLineBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  int fd = OpenToRead(dos, dos.Resolve(dosPath), O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return;
    throw RunError(DosErrorFromErrno(err), name_, std::strerror(err), FileAccess::kOpeningToRead);
  }
  struct stat st;
  // The type is asked of the open descriptor, not of the path, so the answer holds for the very
  // file that will be read. fd_ is still -1 here, so the destructor would not close this
  // descriptor.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

TextFileReader::~TextFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextFileReader::Fill() {
  if (ended_) return false;
  // The budget shrinks with each read: 100 bytes short of the limit want is 100, then 0, which
  // ends the file without another read.
  const std::size_t want = std::min(sizeof buf_, kMaxTextFileBytes - readSoFar_);
  for (;;) {
    ssize_t n = want == 0 ? 0 : ::read(fd_, buf_, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RunError(kErrDiskRead, name_);
    at_ = 0;
    end_ = static_cast<std::size_t>(n);
    readSoFar_ += end_;
    ended_ = n == 0;
    return !ended_;
  }
}

std::optional<std::string> TextFileReader::NextLine() {
  if (fd_ < 0) return std::nullopt;
  std::string line;
  bool any = false;
  // One byte past the limit is kept so that the CR of a CR LF at the limit is still seen.
  const std::size_t keep = maxLineBytes_ + 1;
  for (;;) {
    if (at_ == end_ && !Fill()) break;
    any = true;
    const char* from = buf_ + at_;
    const std::size_t avail = end_ - at_;
    const void* nl = std::memchr(from, '\n', avail);
    const std::size_t len = nl ? static_cast<const char*>(nl) - from : avail;
    // Past keep bytes nothing more is stored, yet at_ still moves on to the line end. With a limit
    // of 3, "abcdef" is held as "abcd" and cut to "abc" below.
    if (line.size() < keep) line.append(from, std::min(len, keep - line.size()));
    at_ += nl ? len + 1 : len;
    if (nl) break;
  }
  // An empty line is not the end: "a\n\n" gives "a", then "", then nullopt.
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > maxLineBytes_) line.resize(maxLineBytes_);
  return line;
}

std::optional<std::vector<std::string>> ReadTextLines(const Dos& dos, std::string_view dosPath,
                                                      std::size_t maxLines,
                                                      std::size_t maxLineBytes) {
  TextFileReader reader(dos, dosPath, maxLineBytes);
  if (!reader.IsOpen()) return std::nullopt;
  std::vector<std::string> lines;
  while (lines.size() < maxLines) {
    std::optional<std::string> line = reader.NextLine();
    if (!line) break;
    lines.push_back(std::move(*line));
  }
  return lines;
}

}  // namespace plat
