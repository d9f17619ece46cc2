#include "platform/dos/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/dos/dos.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

class TextFileTest : public ::testing::Test {
 protected:
  std::string Put(const std::string& bytes) {
    std::ofstream(path_, std::ios::binary) << bytes;
    return path_;
  }
  ::TempDir dir_{"brim_text_"};
  std::string path_ = dir_.Path() + "/list.cfg";
  Dos dos_;
};

TEST_F(TextFileTest, LinesAreCutAndCountedAsAsked) {
  const struct {
    std::string bytes;
    std::size_t maxLines, maxBytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 5, 10, {}},
      {"a\r\nb\nc", 5, 10, {"a", "b", "c"}},  // CR LF, LF, and no line end at all
      {"a\n\n", 5, 10, {"a", ""}},
      {"abcdef\r\nxy\n", 5, 3, {"abc", "xy"}},
      {"abc\r\nx\n", 5, 3, {"abc", "x"}},  // the CR just past the limit is still a line end
      {"ab\rc\n", 5, 10, {"ab\rc"}},       // a lone CR is a byte of the line
      {std::string("n\0\xFF\n", 4), 5, 10, {std::string("n\0\xFF", 3)}},
      {"1\n2\n3\n4\n", 2, 10, {"1", "2"}},
      {std::string(100000, 'x') + "\nnext\n", 5, 4, {"xxxx", "next"}},  // across blocks
  };
  for (const auto& c : cases) {
    auto lines = ReadTextLines(dos_, Put(c.bytes), c.maxLines, c.maxBytes);
    ASSERT_TRUE(lines) << c.bytes.substr(0, 12);
    EXPECT_EQ(*lines, c.lines) << c.bytes.substr(0, 12);
  }
}

TEST_F(TextFileTest, OnlyARegularFileIsRead) {
  EXPECT_FALSE(ReadTextLines(dos_, dir_.Path() + "/missing.cfg", 5, 10));
  EXPECT_FALSE(ReadTextLines(dos_, dir_.Path(), 5, 10));  // a directory
  // A FIFO that nobody writes would wait for ever; /dev/zero would never end.
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  EXPECT_FALSE(ReadTextLines(dos_, path_, 5, 10));
  std::filesystem::remove(path_);
  std::filesystem::create_symlink("/dev/zero", path_);
  EXPECT_FALSE(ReadTextLines(dos_, path_, 5, 10));
  // A link to a regular file is read through.
  std::ofstream(dir_.Path() + "/real.cfg") << "word\n";
  std::filesystem::remove(path_);
  std::filesystem::create_symlink(dir_.Path() + "/real.cfg", path_);
  EXPECT_EQ(ReadTextLines(dos_, path_, 5, 10), std::vector<std::string>{"word"});
}

TEST_F(TextFileTest, AHugeFileIsReadOnlyAsFarAsTheLimit) {
  // A sparse file of zeros with no line end before its last line: the line past the limit is
  // never reached, so the reader does not read the whole file to skip its first line.
  {
    std::ofstream out(path_, std::ios::binary);
    out.seekp(static_cast<std::streamoff>(kMaxTextFileBytes) + 4096);
    out << "\nlast\n";
  }
  auto lines = ReadTextLines(dos_, path_, 5, 4);
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, std::vector<std::string>{std::string(4, '\0')});
}

}  // namespace
}  // namespace plat
