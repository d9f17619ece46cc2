/*
 * Checks, mostly by tables of inputs and expected results, the text rules the door's start-up
 * relies on: how directories are spelled and how a drop file's fields are read. The functions are
 * given plain strings, so no files are set up. Each table loop prints its input on failure, which
 * tells the bad row from its neighbours.
 */
#include "door/door_paths.h"

#include <gtest/gtest.h>

#include "door/drop_files.h"

namespace door {

using common::HomeDirFrom;
using common::WithSeparator;

namespace {

TEST(DoorPaths, HomeDirectoryFromQuvel) {
  // Unset and empty both give an empty home with no separator added, since a lone "/" would point
  // at the root.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {std::nullopt, ""},
      {"", ""},
      {"C:\\DOORS\\NOTE", "C:\\DOORS\\NOTE\\"},
      {"c:\\doors\\note\\", "C:\\DOORS\\NOTE\\"},
      {"/srv/bbs/door", "/SRV/BBS/DOOR/"},
      {"/srv/bbs/door/", "/SRV/BBS/DOOR/"},
      // A Linux path longer than a DOS string is taken whole.
      {"/home/bbs/sbbs/xtrn/brimlet/" + std::string(70, 'a'),
       "/HOME/BBS/SBBS/XTRN/BRIMLET/" + std::string(70, 'A') + "/"},
  };
  for (const auto& [quvel, home] : cases)
    EXPECT_EQ(HomeDirFrom(quvel), home) << quvel.value_or("unset");
}

TEST(DoorPaths, DropDirectoryParameter) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::string> dir;  // after the separator rule
  };
  // "/DD:" fails because its second and third characters are "DD", not "D:"; "D:C:\" fails for
  // want of a leading switch character.
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"-d:c:\\ra\\node1"}, "C:\\RA\\NODE1\\"},
      {{"/D:C:\\RA\\NODE1\\"}, "C:\\RA\\NODE1\\"},
      {{"/X:C:\\"}, std::nullopt},
      {{"/DD:"}, std::nullopt},
      {{"D:C:\\"}, std::nullopt},
      {{"/D:"}, "/"},
      {{"/D:/bbs/node1"}, "/BBS/NODE1/"},
      {{"/D:C:\\ONE", "-D:C:\\TWO"}, "C:\\TWO\\"},
      {{"/D:/home/bbs/sbbs/node1/" + std::string(70, 'x')},
       "/HOME/BBS/SBBS/NODE1/" + std::string(70, 'X') + "/"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> drop = DropParameter(c.args);
    // A bare "/D:" is present but empty, so it still gets a separator and becomes "/"; a missing
    // parameter stays none.
    if (drop) drop = WithSeparator(*drop);
    EXPECT_EQ(drop, c.dir) << (c.args.empty() ? "" : c.args.back());
  }
}

TEST(DropFileFields, NamesLocationAndNumbers) {
  EXPECT_EQ(NormaliseName("JOHN"), "John");
  EXPECT_EQ(NormaliseName("o'REILLY"), "O'reilly");
  EXPECT_EQ(NormaliseName("McDONALD"), "Mcdonald");
  EXPECT_EQ(NormaliseName(""), "");
  EXPECT_EQ(NormaliseLocation("NEW YORK, NY"), "New York, Ny");
  EXPECT_EQ(NormaliseLocation("  two  blanks"), "  Two  Blanks");
  EXPECT_EQ(JoinFullName("John", "O'reilly"), "John O'reilly");
  EXPECT_EQ(JoinFullName("Ghost", ""), "Ghost");
  // 40 letters, a blank and 40 more make 81 characters, cut to 60.
  EXPECT_EQ(JoinFullName(std::string(40, 'a'), std::string(40, 'b')).size(), 60u);

  const std::vector<std::pair<std::string, int>> ports = {
      {"COM0", 0}, {"COM1", 1}, {"COM2", 2}, {"COM9", 9}, {"COM", 0}, {"", 0}, {"COMX", 0}};
  for (const auto& [line, port] : ports) EXPECT_EQ(PortFromLine(line), port) << line;
  // 115200 is held at 65535, the 16-bit limit; wrapping would give 49664.
  const std::vector<std::pair<std::string, int>> rates = {{"38400 BAUD,N,8,1", 38400},
                                                          {"0 BAUD,N,8,1", 0},
                                                          {"57600", 57600},
                                                          {"", 0},
                                                          {"fast", 0},
                                                          {"115200", 65535}};
  for (const auto& [line, rate] : rates) EXPECT_EQ(RateFromLine(line), rate) << line;
  // Minutes are held at the limits of their 16-bit field instead of wrapping round.
  const std::vector<std::pair<std::string, int>> minutes = {
      {"45", 45},         {"32767", 32767},   {"32768", 32767},      {"99999", 32767},
      {"-32768", -32768}, {"-99999", -32768}, {"2147483647", 32767}, {"lots", 0}};
  // Wrapped to 16 bits, "99999" would come out as -31073, a caller with no time left.
  for (const auto& [line, left] : minutes) EXPECT_EQ(MinutesFromLine(line), left) << line;
}

}  // namespace

}  // namespace door
