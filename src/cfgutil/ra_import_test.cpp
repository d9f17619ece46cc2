/*
 * Checks the RemoteAccess import against made-up Config.Ra files in a test directory. Each test
 * writes the files, points the variable RA at a directory and runs the import on a default
 * configuration, so a field that keeps its default shows that nothing was copied.
 */
#include "cfgutil/ra_import.h"

#include <gtest/gtest.h>

#include "support/sim_pc_test_util.h"

namespace brimset {

using formats::ConfigRecord;
using formats::DefaultConfigRecord;

namespace {

// A Config.Ra of the given size holding only the three strings the import reads.
std::string RaConfig(const std::string& bulletinDir, const std::string& bbs,
                     const std::string& sysop, std::size_t size = kRaConfigSize) {
  // Reading a length at a wrong offset would give 0x55, that is 85 characters of "U", which no
  // test expects.
  std::string bytes(size, '\x55');  // anything but the three strings is noise to us
  auto put = [&](std::size_t at, const std::string& s) {
    // One length byte, then the characters; they overwrite as many bytes as they bring, so the
    // file keeps the size asked for.
    bytes[at] = static_cast<char>(s.size());
    bytes.replace(at + 1, s.size(), s);
  };
  put(kRaBulletinDirOffset, bulletinDir);
  put(kRaBbsNameOffset, bbs);
  put(kRaSysopNameOffset, sysop);
  return bytes;
}

class RaImportTest : public SimPcDirTest {
 protected:
  ConfigRecord Import() {
    ConfigRecord config = DefaultConfigRecord("Brimlet", "0.60", "x");
    ImportRemoteAccess(config);
    return config;
  }
};

TEST_F(RaImportTest, TakesTheThreeStrings) {
  // The name is in capitals while the import asks for "Config.Ra", so the lookup must ignore case,
  // for the directory "RA" below too.
  WriteFile("ra/CONFIG.RA", RaConfig("C:\\RA\\TXT", "The Board", "Jo Sysop"));
  for (std::string ra : {dir_ + "/ra", dir_ + "/ra/", dir_ + "/RA"}) {
    pc_.dos().SetEnv("RA", ra);
    ConfigRecord c = Import();
    EXPECT_EQ(c.BbsName, "The Board") << ra;
    EXPECT_EQ(c.SysopName, "Jo Sysop");
    EXPECT_EQ(c.BulletinFile, "C:\\RA\\TXT\\NEWS");
  }
}

TEST_F(RaImportTest, BulletinDirectoryGetsOneSeparator) {
  pc_.dos().SetEnv("RA", dir_);
  // With 59 letters the separator is character 60, and "NEWS" is cut off entirely. With 70, the
  // first cut leaves 60 letters and the separator is lost as well.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\RA\\TXT\\", "C:\\RA\\TXT\\NEWS"},
      {"C:\\RA\\TXT", "C:\\RA\\TXT\\NEWS"},
      {"", "\\NEWS"},  // the root
      {"/srv/ra/txt", "/srv/ra/txt/NEWS"},
      {"/srv/ra/txt/", "/srv/ra/txt/NEWS"},
      {std::string(59, 'D'), std::string(59, 'D') + "\\"},  // 60 kept at each step
      {std::string(70, 'D'), std::string(60, 'D')},
  };
  for (const auto& [dirText, expected] : cases) {
    WriteFile("Config.Ra", RaConfig(dirText, "B", "S"));
    EXPECT_EQ(Import().BulletinFile, expected) << dirText;
  }
}

TEST_F(RaImportTest, NamesAreCutToSixty) {
  pc_.dos().SetEnv("RA", dir_);
  WriteFile("Config.Ra", RaConfig("X", std::string(80, 'b'), std::string(61, 's')));
  ConfigRecord c = Import();
  EXPECT_EQ(c.BbsName, std::string(60, 'b'));
  EXPECT_EQ(c.SysopName, std::string(60, 's'));
}

TEST_F(RaImportTest, AnythingUnusableKeepsTheDefaults) {
  // One byte either side of the only size accepted, 6331. Their strings differ from the defaults,
  // so an import from them would show.
  WriteFile("short/Config.Ra", RaConfig("X", "B", "S", kRaConfigSize - 1));
  WriteFile("long/Config.Ra", RaConfig("X", "B", "S", kRaConfigSize + 1));
  std::filesystem::create_directories(Path("none"));
  // Unset and empty stop at the import's first test, "none" and "missing" at the search for the
  // file, the other two at its size.
  const std::optional<std::string> settings[] = {
      std::nullopt, "", dir_ + "/short", dir_ + "/long", dir_ + "/none", dir_ + "/missing"};
  for (const auto& ra : settings) {
    pc_.dos().SetEnv("RA", ra);
    ConfigRecord c = Import();
    EXPECT_EQ(c.BbsName, "Noname BBS");
    EXPECT_EQ(c.SysopName, "System Operator");
    EXPECT_EQ(c.BulletinFile, "NEWS");
  }
}

}  // namespace

}  // namespace brimset
