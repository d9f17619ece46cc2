#include "door/censor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/note_editor_fixture.h"

namespace door {

using common::Config;

namespace {

class CensorTest : public NoteScenario {};

TEST_F(CensorTest, StrikesEveryOccurrenceWhateverItsCase) {
  const struct {
    std::string entry, line, censored;
  } cases[] = {
      {"darn", "Darn it, DARNED thing", "**** it, ****ED thing"},
      {"darn ", "darn it, darned", "*****it, darned"},  // a trailing blank must follow too
      {"", "darn", "darn"},                             // an empty entry never matches
      {"aa", "aaaaa", "****a"},
      {"darn", "da", "da"},
      // Entries the strike symbol could form again: each place is struck once and the search
      // moves on past it.
      {"*", "a*b**", "a*b**"},
      {"**", "*****", "*****"},
      {"*a", "*a*a*a", "******"},
      {"\xE4x", "\xE4X \x84x", "** \x84x"},  // only a to z fold
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    CensorLine(line, c.entry, '*');
    EXPECT_EQ(line, c.censored) << '"' << c.entry << "\" in \"" << c.line << '"';
  }
}

TEST_F(CensorTest, ReadsTheFirst49LinesCutTo30Characters) {
  std::string file = std::string(40, 'L') + "\r\n\r\n" + std::string("bin\0\xFF", 5) + "\n";
  for (int n = 4; n <= 60; ++n) file += "w" + std::to_string(n) + "\r\n";
  WriteFile("Censor.Cfg", file);
  const std::vector<std::string> entries = ReadCensorList(Path("Censor.Cfg"));
  ASSERT_EQ(entries.size(), 49u);
  EXPECT_EQ(entries[0], std::string(30, 'L'));
  EXPECT_EQ(entries[1], "");
  EXPECT_EQ(entries[2], std::string("bin\0\xFF", 5));
  EXPECT_EQ(entries[48], "w49");
}

TEST_F(CensorTest, ListFileEdgeCases) {
  const struct {
    std::string bytes;
    std::vector<std::string> entries;
  } cases[] = {
      {"", {""}},                // an empty file: one empty entry
      {"darn", {"darn"}},        // no line end after the last line
      {"a\nb\r\n", {"a", "b"}},  // LF and CR LF alike
      {"\r\n", {""}},
      {std::string(100000, 'x'), {std::string(30, 'x')}},
  };
  for (const auto& c : cases) {
    WriteFile("Censor.Cfg", c.bytes);
    EXPECT_EQ(ReadCensorList(Path("Censor.Cfg")), c.entries) << c.bytes.substr(0, 10);
  }
  EXPECT_TRUE(ReadCensorList(Path("missing.cfg")).empty());
  // A device in the file's place is no list (and /dev/zero, read to its 49th line, never ends).
  std::filesystem::create_symlink("/dev/zero", Path("zero.cfg"));
  EXPECT_TRUE(ReadCensorList(Path("zero.cfg")).empty());
}

TEST_F(CensorTest, CensorNoteReadsTheFileAfreshForEveryNote) {
  NoteLines lines{"darn it", "heck"};
  CensorNote(lines);  // no file yet: nothing changes
  EXPECT_EQ(lines[0], "darn it");

  Config.StrikeSymbol = '#';
  WriteFile("Censor.Cfg", "darn\r\n");
  CensorNote(lines);
  EXPECT_EQ(lines[0], "#### it");
  EXPECT_EQ(lines[1], "heck");

  WriteFile("Censor.Cfg", "heck\r\n");
  CensorNote(lines);
  EXPECT_EQ(lines[1], "####");
}

}  // namespace

}  // namespace door
