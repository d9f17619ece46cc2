// brimlet --check, as a sysop runs it from a shell: its lines on the standard output, exit code
// 0 when the door would serve the caller and 1 when not, and nothing opened or written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "formats/config_record.h"
#include "support/other_user.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

using formats::ConfigBytes;
using formats::DefaultConfigRecord;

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
  // The user whose rights bind the check (nobody, when the test runs as root), the home handed
  // to that user; none for the test's own user.
  std::optional<uid_t> BoundUser() const {
    const std::optional<uid_t> user = UserBoundByPermissions();
    if (!user) return std::nullopt;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home_))
      if (lchown(e.path().c_str(), *user, *user) != 0) return std::nullopt;
    if (chown(home_.c_str(), *user, *user) != 0) return std::nullopt;
    return user;
  }
  ProcessResult Check(const std::vector<std::string>& extra, std::optional<uid_t> user = {}) {
    ProcessOptions options;
    options.runAsUser = user;
    options.workDir = workDir_;
    options.args = {"--check", "--home=" + home_, "/D:" + home_ + "/node1"};
    options.args.insert(options.args.end(), extra.begin(), extra.end());
    return RunProcess(BuiltProgram("brimlet"), options);
  }

  TempDir tmp_{"brim_setup_check_e2e_"};
  std::string home_ = tmp_.Path();
  std::string workDir_ = home_;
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
  EXPECT_TRUE(result.out.ends_with("First reason: Brimlet.Cfg: not found in " + home_ +
                                   ": run brimset there to make it\n"))
      << result.out;
}

// The last line names what cannot be read, whose rights it lacks and what to do.
void ExpectCannotBeRead(const std::string& out, const std::string& what,
                        std::optional<uid_t> user) {
  const std::string whose = user ? " as user nobody (uid 65534)" : " as user ";
  for (const std::string& said :
       {"First reason: " + what + " cannot be read" + whose,
        std::string(": Permission denied; make it readable by the user the BBS runs doors as\n")})
    EXPECT_NE(out.find(said), std::string::npos) << said << "\n" << out;
}

// The check opens each file as the door does: a configuration the door's user may only read
// serves, one it may not read is said as such, with what to do.
TEST_F(SetupCheckE2e, AConfigurationIsReadAsTheDoorReadsIt) {
  WriteConfig();
  const std::string config = home_ + "/Brimlet.Cfg";
  const std::optional<uid_t> user = BoundUser();

  chmod(config.c_str(), 0444);
  ProcessResult readOnly = Check({}, user);
  EXPECT_EQ(readOnly.exitCode, 0) << readOnly.out << readOnly.err;

  chmod(config.c_str(), 0);
  ProcessResult unreadable = Check({}, user);
  chmod(config.c_str(), 0644);
  EXPECT_EQ(unreadable.exitCode, 1) << unreadable.out << unreadable.err;
  ExpectCannotBeRead(unreadable.out, "Brimlet.Cfg: " + config, user);
}

// A home the door's user may not look into is said as such, not as a missing configuration.
TEST_F(SetupCheckE2e, AHomeThatCannotBeReadIsSaidAsSuch) {
  WriteConfig();
  const std::optional<uid_t> user = BoundUser();
  workDir_ = "/";  // a directory the check may enter
  chmod(home_.c_str(), 0);
  ProcessResult result = Check({}, user);
  chmod(home_.c_str(), 0700);
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  ExpectCannotBeRead(result.out, "Home directory: " + home_ + " (from --home)", user);
}

// A home the door's user may read but not write: the log is said as what to make writable.
TEST_F(SetupCheckE2e, ALogThatCannotBeWrittenSaysWhoMustWriteIt) {
  WriteConfig();
  const std::optional<uid_t> user = BoundUser();
  chmod(home_.c_str(), 0555);
  ProcessResult result = Check({}, user);
  chmod(home_.c_str(), 0700);
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  const std::string whose = user ? " as user nobody (uid 65534)" : " as user ";
  const std::string said = "First reason: Log: " + home_ + "/Brimlet.log cannot be written" + whose;
  EXPECT_NE(result.out.find(said), std::string::npos) << said << "\n" << result.out;
  EXPECT_TRUE(result.out.ends_with(
      "Permission denied; make it writable by the user the BBS runs doors as\n"))
      << result.out;
}

}  // namespace
