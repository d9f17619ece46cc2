/*
 * Runs the converter against a simulated PC whose current directory is a fresh temporary one, then
 * compares both the lines it wrote on the local screen and the bytes left on disk. The fixture
 * routes the screen into a line collector, and each test plants its files before calling
 * RunConverter. Tests that run the converter more than once clear the collected lines between
 * runs, because the heading is expected at the front.
 */
#include "convert/converter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/common_unit.h"
#include "common/program_units.h"
#include "driver/driver.h"
#include "formats/config_record.h"
#include "formats/legacy_config_record.h"
#include "sim/sim_platform.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace brimconv {

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::LegacyConfigBytes;
using formats::LegacyConfigRecord;

using common::StartUnits;

namespace {

// Collects what the program writes on the local screen as plain text lines.
class LineSink : public plat::StreamSink {
 public:
  // Only a line feed completes a line and carriage returns are dropped, so text not yet ended by
  // CR LF stays in current and is missing from lines.
  void StreamChar(uint8_t ch, uint8_t) override {
    if (ch == '\n') {
      lines.push_back(current);
      current.clear();
    } else if (ch != '\r') {
      current.push_back(static_cast<char>(ch));
    }
  }
  void StreamEnded() override { ended = true; }
  std::vector<std::string> lines;
  std::string current;
  bool ended = false;
};

class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_.dos().SetCurrentDir(dir_);
    pc_.screen().SetStreamSink(&sink_);
    StartUnits();
  }
  // The sink is declared after pc_ and so is destroyed before it; detaching it here keeps the
  // screen from holding a dead pointer.
  void TearDown() override { pc_.screen().SetStreamSink(nullptr); }
  std::string Contents(const std::string& name) const { return FileBytes(dir_ + "/" + name); }
  void Put(const std::string& name, const std::string& bytes) const {
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file closed before the converter opens it.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  // The lines after the four of the heading.
  std::vector<std::string> Said() const {
    EXPECT_GE(sink_.lines.size(), 4u);
    // The heading is a blank line, the title, the author and another blank line, which puts the
    // title at index 1.
    EXPECT_EQ(sink_.lines[1], "Brimlet v0.50 To v0.60 Configuration Converter");
    return {sink_.lines.begin() + 4, sink_.lines.end()};
  }

  sim::SimPlatform pc_;
  LineSink sink_;
  TempDir tmp_{"converter_test."};
  // Built from tmp_, so it must stay declared after it.
  std::string dir_ = tmp_.Path();
};

// 434 and 436 lie one byte either side of the legacy 435, and 0 is the empty file. The filler is
// no real configuration, which shows that size alone decides.
TEST_F(ConverterTest, RefusalsLeaveTheFileAsItWas) {
  const struct {
    std::size_t size;
    const char* said;
  } cases[] = {
      {461, "Version Converter Need Not Be Run, Brimlet.Cfg Is In v0.60 Format"},
      {434, "Brimlet.Cfg Is NOT In Brimlet v0.50 Format. It Can Not Be Converted"},
      {436, "Brimlet.Cfg Is NOT In Brimlet v0.50 Format. It Can Not Be Converted"},
      {0, "Brimlet.Cfg Is NOT In Brimlet v0.50 Format. It Can Not Be Converted"},
  };
  for (const auto& c : cases) {
    std::string bytes(c.size, '\x07');
    Put("Brimlet.Cfg", bytes);
    sink_.lines.clear();
    RunConverter();
    EXPECT_EQ(Said(), std::vector<std::string>{c.said}) << c.size;
    EXPECT_EQ(Contents("Brimlet.Cfg"), bytes) << c.size;
  }
}

TEST_F(ConverterTest, MissingFileIsReported) {
  RunConverter();
  EXPECT_EQ(Said(), std::vector<std::string>{"Brimlet.Cfg Not Found.."});
  // Opening for reading and writing must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/Brimlet.Cfg"));
}

TEST_F(ConverterTest, ConvertsInPlaceAndTellsEachStep) {
  LegacyConfigRecord old;
  old.BbsName = "Dune 2";
  old.BannerStop = 0x1A;
  // 65000 does not fit a signed 16-bit number: read back as one it would be -536, so this catches
  // a lost unsigned type.
  old.SysopSecurity = 65000;
  LegacyConfigBytes oldBytes = old.ToBytes();
  Put("brimlet.cfg", std::string(oldBytes.begin(), oldBytes.end()));
  // An unusual mode, so that finding it again afterwards shows it was carried over to the new file
  // and not set by default.
  chmod((dir_ + "/brimlet.cfg").c_str(), 0604);
  Put("BRIMLET.DAT", "not a multiple of 4109");

  RunConverter();
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "Beginning Conversion .. ",
                        "Opening Brimlet.Cfg (v0.50) ..",
                        "Internal Data Converted ..",
                        "Creating Brimlet (v0.60) ..",
                        "Writing Brimlet.Cfg (v0.60) ..",
                        "Brimlet.Cfg (v0.60) Successfully Created ..",
                        "Process Complete - Thank you for choosing Brimlet!",
                        "",
                        "Be sure to look over the configuration to make sure everything has been",
                        "correctly converted. You should also browse over the docs, to make "
                        "yourself",
                        "aware of any new features that have been added since v0.50.",
                    }));
  EXPECT_FALSE(sink_.ended) << "the converter never leaves the line stream";

  std::string now = Contents("brimlet.cfg");
  // Must be an ASSERT: the copy below fills a fixed-size array and would run past its end if the
  // file were longer.
  ASSERT_EQ(now.size(), 461u);
  ConfigBytes b;
  std::copy(now.begin(), now.end(), b.begin());
  ConfigRecord r = ConfigRecord::FromBytes(b);
  EXPECT_EQ(r.BbsName, "Dune 2");
  EXPECT_EQ(r.SysopSecurity, 65000);
  EXPECT_EQ(r.MaxMsgLength, 10);
  struct stat st;
  ASSERT_EQ(stat((dir_ + "/brimlet.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  EXPECT_EQ(Contents("BRIMLET.DAT"), "not a multiple of 4109");
  // Just the configuration and BRIMLET.DAT: no temporary file is left behind, and no second
  // Brimlet.Cfg in another letter case.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);

  // A second run on the file just written must recognise it as current and stop.
  sink_.lines.clear();
  RunConverter();
  EXPECT_EQ(Said(), std::vector<std::string>{
                        "Version Converter Need Not Be Run, Brimlet.Cfg Is In v0.60 Format"});
}

// BrimConv writes no file but its own: a link planted beside Brimlet.Cfg under the name a
// temporary file might have is never written through, and a Brimlet.Cfg that is itself a link
// is converted where it leads, the link kept.
TEST_F(ConverterTest, WritesThroughNoPlantedLinkAndKeepsALinkedConfiguration) {
  const LegacyConfigBytes oldBytes = LegacyConfigRecord{}.ToBytes();
  Put("victim", "precious");
  for (const char* name : {"Brimlet.Cfg.new", "Brimlet.Cfg.tmp", "Brimlet.Cfg~"})
    std::filesystem::create_symlink(dir_ + "/victim", dir_ + "/" + name);
  std::filesystem::create_directory(dir_ + "/kept");
  Put("kept/real.cfg", std::string(oldBytes.begin(), oldBytes.end()));
  // The target is relative, so it resolves from the directory holding the link, not from the
  // test's working directory.
  std::filesystem::create_symlink("kept/real.cfg", dir_ + "/Brimlet.Cfg");

  RunConverter();
  EXPECT_EQ(Contents("victim"), "precious");
  // Renaming a new file over the link itself would leave a regular file here and the old record in
  // kept.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ + "/Brimlet.Cfg"));
  EXPECT_EQ(Contents("kept/real.cfg").size(), 461u);
  // The directory the link leads to must be free of leftovers as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ + "/kept"), {}), 1);
}

}  // namespace

}  // namespace brimconv
