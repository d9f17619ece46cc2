// brimlet --check, as a sysop runs it from a shell: its lines on the standard output, exit code
// 0 when the door would serve the caller and 1 when not, and nothing opened or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "formats/config_record.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace {

class SetupCheckE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(home_ + "/node1");
    Write("node1/DORINFO1.DEF",
          "Test BBS\r\nSys\r\nOp\r\nCOM1\r\n38400 BAUD,N,8,1\r\n0\r\nJANE\r\nDOE\r\n"
          "ANYTOWN\r\n1\r\n100\r\n60\r\n");
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(home_ + "/" + name, std::ios::binary) << bytes;
  }
  void WriteConfig() {
    const ConfigBytes bytes = DefaultConfigRecord("Brimlet", "0.60", "test").ToBytes();
    Write("Brimlet.Cfg", std::string(bytes.begin(), bytes.end()));
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home_))
      names.insert(e.path().string());
    return names;
  }
  ProcessResult Check(const std::vector<std::string>& extra) {
    ProcessOptions options;
    options.workDir = home_;
    options.args = {"--check", "--home=" + home_, "/D:" + home_ + "/node1"};
    options.args.insert(options.args.end(), extra.begin(), extra.end());
    return RunProcess(BuiltProgram("brimlet"), options);
  }

  TempDir tmp_{"brim_setup_check_e2e_"};
  std::string home_ = tmp_.Path();
};

TEST_F(SetupCheckE2e, AGoodSetUpIsServedWithoutAListenerOpenedOrAFileWritten) {
  WriteConfig();
  const std::set<std::string> before = Names();
  // A listening link would wait for a caller: the check ends at once instead.
  ProcessResult result = Check({"--link=listen:127.0.0.1:0"});
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("\"Jane Doe\", security 100"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("not tried, the check opens no link"), std::string::npos);
  EXPECT_TRUE(result.out.ends_with("The door would serve this caller.\n")) << result.out;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Names(), before) << "no log, no database, no bulletin made";
}

TEST_F(SetupCheckE2e, ASetUpThatWouldNotServeEndsWithTheFirstReason) {
  ProcessResult result = Check({});
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_TRUE(
      result.out.ends_with("First reason: Brimlet.Cfg: not found: run brimset in the "
                           "home directory to make it\n"))
      << result.out;
}

}  // namespace
