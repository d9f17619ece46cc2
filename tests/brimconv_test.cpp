// BrimConv as the sysop runs it: the built program on real files in a directory of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/config_record.h"
#include "formats/legacy_config_record.h"
#include "sim/sim_platform.h"
#include "support/file_text.h"
#include "support/other_user.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::kConfigRecordSize;
using formats::LegacyConfigBytes;
using formats::LegacyConfigRecord;

namespace {

// Each test puts a Brimlet.Cfg into a fresh temporary directory, runs the built converter there,
// and judges it by exit code, printed text and the files left behind.
class BrimConvTest : public ::testing::Test {
 protected:
  // A test may take the directory's rights away; they come back so that it can be removed.
  void TearDown() override { chmod(dir_.c_str(), 0700); }
  std::string Cfg() const { return dir_ + "/Brimlet.Cfg"; }
  std::string Contents() const { return FileBytes(Cfg()); }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // converter starts.
  void Put(const std::string& bytes) const { std::ofstream(Cfg(), std::ios::binary) << bytes; }
  // A v0.50 record with recognisable values, which the conversion test looks for afterwards; 300
  // also shows that the security level survives as more than one byte.
  static std::string OldConfig() {
    LegacyConfigRecord old;
    old.BannerStop = 0x1A;
    old.BbsName = "Dune 2";
    old.SysopName = "Sy Sop";
    old.DatabaseFile = "NOTES.DAT";
    old.ColorBlocks = 13;
    old.LineType = "\xC9\xBB\xC8\xBC\xCD\xBA";
    old.SysopSecurity = 300;
    LegacyConfigBytes b = old.ToBytes();
    return std::string(b.begin(), b.end());
  }
  // Directory order is unspecified, so tests compare only the count or a list of one name.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }
  // Takes the options by value, since it sets the working directory, where the converter looks for
  // Brimlet.Cfg.
  ProcessResult Run(ProcessOptions options = {}) const {
    options.workDir = dir_;
    return RunProcess(BuiltProgram("brimconv"), options);
  }
  // Someone the file's permissions apply to: as root, the tests drop to nobody.
  std::optional<uid_t> Unprivileged() const {
    const std::optional<uid_t> user = UserBoundByPermissions();
    // Another user must be able to enter the directory and create files in it, so that a refusal
    // comes from the rights the test itself sets. A test that restricts the directory must do so
    // after this call.
    if (user) chmod(dir_.c_str(), 0777);
    return user;
  }

  TempDir tmp_{"brimconv_e2e."};
  std::string dir_ = tmp_.Path();
};

TEST_F(BrimConvTest, ConvertsAVersion050File) {
  Put(OldConfig());
  // The config names this file as its database; the converter must leave it alone.
  std::ofstream(dir_ + "/NOTES.DAT", std::ios::binary) << "keep me";
  ProcessResult r = Run();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Brimlet v0.50 To v0.60 Configuration Converter\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Brimlet.Cfg (v0.60) Successfully Created ..\n"), std::string::npos);
  EXPECT_NE(r.out.find("aware of any new features that have been added since v0.50.\n"),
            std::string::npos);

  std::string now = Contents();
  // Stops the test on a wrong size, as the copy below reads a whole record from the string.
  ASSERT_EQ(now.size(), kConfigRecordSize);
  ConfigBytes b;
  std::memcpy(b.data(), now.data(), b.size());
  ConfigRecord cfg = ConfigRecord::FromBytes(b);
  EXPECT_EQ(cfg.BbsName, "Dune 2");
  EXPECT_EQ(now[82], 6);
  EXPECT_EQ(cfg.StrikeSymbol, '*');
  EXPECT_EQ(cfg.ColorBlocks, 13);
  EXPECT_TRUE(cfg.LineTypeIsDouble());
  EXPECT_EQ(cfg.SysopSecurity, 300);
  // OldConfig() sets none of these three fields, so they show what a converted file holds without
  // the sysop's choice.
  EXPECT_EQ(cfg.MaxMsgLength, 10);
  EXPECT_EQ(cfg.BulletinMode, 1);
  EXPECT_EQ(cfg.ScreenClears, 1);
  EXPECT_EQ(cfg.BannerStop, 0x1A);
  EXPECT_EQ(cfg.FileBanner.substr(0, 14), "Brimlet v0.60 ");

  EXPECT_EQ(FileBytes(dir_ + "/NOTES.DAT"), "keep me");
  // The two are Brimlet.Cfg and NOTES.DAT; a leftover working file would make three.
  EXPECT_EQ(Entries().size(), 2u) << "no file is left behind";

  // A second run must recognise its own result and leave every byte as it was.
  ProcessResult again = Run();
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.out.find("Version Converter Need Not Be Run, Brimlet.Cfg Is In v0.60 Format"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(Contents(), now);
}

// All three files hold the same filler byte, so only their length can tell them apart: 461 passes
// for the new format, while 434 and 436 lie one byte either side of the old 435.
TEST_F(BrimConvTest, RefusesWhatItCannotConvert) {
  const struct {
    std::size_t size;
    const char* said;
  } cases[] = {
      {461, "Version Converter Need Not Be Run, Brimlet.Cfg Is In v0.60 Format\n"},
      {434, "Brimlet.Cfg Is NOT In Brimlet v0.50 Format. It Can Not Be Converted\n"},
      {436, "Brimlet.Cfg Is NOT In Brimlet v0.50 Format. It Can Not Be Converted\n"},
  };
  for (const auto& c : cases) {
    std::string bytes(c.size, '\x1A');
    Put(bytes);
    ProcessResult r = Run();
    EXPECT_EQ(r.exitCode, 0) << c.size;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.size << ": " << r.out;
    // The refusal must come before the conversion is announced, not part-way through it.
    EXPECT_EQ(r.out.find("Beginning Conversion"), std::string::npos) << c.size;
    EXPECT_EQ(Contents(), bytes) << c.size;
  }
}

// A missing file is reported with exit code 0, and the run must not create one.
TEST_F(BrimConvTest, MissingFileIsReported) {
  ProcessResult r = Run();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("Brimlet.Cfg Not Found..\n"), std::string::npos) << r.out;
  EXPECT_TRUE(Entries().empty());
}

TEST_F(BrimConvTest, ReadOnlyFileEndsWithTheRunTimeError) {
  std::string old = OldConfig();
  Put(old);
  chmod(Cfg().c_str(), 0444);
  ProcessOptions options;
  // Without a user to switch to, this stays empty and the converter runs as the tests' own user.
  options.runAsUser = Unprivileged();
  ProcessResult r = Run(options);
  // The exit code is the run-time error's number, here 5 and in the disk-write case below 101.
  EXPECT_EQ(r.exitCode, 5) << r.out << r.err;
  EXPECT_NE(r.err.find("Runtime error 005: File access denied (Brimlet.Cfg)"), std::string::npos)
      << r.err;
  EXPECT_EQ(Contents(), old);
}

// A write that fails part-way, or a new file that cannot be made, leaves the old 435 bytes.
TEST_F(BrimConvTest, FailedWriteLeavesTheOldFile) {
  std::string old = OldConfig();
  {
    Put(old);
    ProcessOptions options;
    // 200 bytes is less than either format needs, so the write breaks off part-way.
    options.fileSizeLimit = 200;
    ProcessResult r = Run(options);
    EXPECT_EQ(r.exitCode, 101) << r.out << r.err;
    EXPECT_NE(r.err.find("Runtime error 101: Disk write error"), std::string::npos) << r.err;
    EXPECT_EQ(Contents(), old);
    // The single entry shows that no half-written file stays beside the old one.
    EXPECT_EQ(Entries(), std::vector<std::string>{"Brimlet.Cfg"});
  }
  {
    ProcessOptions options;
    options.runAsUser = Unprivileged();
    // The file is handed to the user the converter runs as, so that the directory's rights alone
    // stand in its way. The file is still the one from the block above, which the failed run left
    // whole.
    if (options.runAsUser)
      ASSERT_EQ(chown(Cfg().c_str(), *options.runAsUser, *options.runAsUser), 0);
    // Without write permission on the directory no new file can be made in it, though the existing
    // one stays writable to its owner. This follows Unprivileged(), which may open the directory
    // to everyone.
    chmod(dir_.c_str(), 0555);
    ProcessResult r = Run(options);
    chmod(dir_.c_str(), 0700);
    EXPECT_EQ(r.exitCode, 5) << r.out << r.err;
    EXPECT_EQ(Contents(), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Brimlet.Cfg"});
  }
}

}  // namespace
