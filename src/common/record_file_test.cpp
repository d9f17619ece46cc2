/*
 * Exercises RecordFile on real files in a temporary directory, reached through the simulated
 * platform's DOS layer. Tests seed or inspect raw bytes with Put and Contents, which go round
 * RecordFile, so a mistake in its own reading can't hide one in its writing. Most use four-byte
 * records, which keep the offsets easy to follow.
 */
#include "common/record_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/locked_user_record.h"
#include "platform/dos/errors.h"
#include "sim/sim_platform.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace common {

using formats::LockedUserRecord;
using formats::NewLockedUsersFile;

namespace {

class RecordFileTest : public ::testing::Test {
 protected:
  // RecordFile resolves its paths through the platform in use, so bare names such as "NOTES.DAT"
  // land in the temporary directory.
  void SetUp() override { pc_.dos().SetCurrentDir(dir_); }

  std::string Contents(const std::string& name) const { return FileBytes(dir_ + "/" + name); }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }

  sim::SimPlatform pc_;
  TempDir tmp_{"record_file_test."};
  // Must stay declared after tmp_, since members are initialised in declaration order and this one
  // reads tmp_.
  std::string dir_ = tmp_.Path();
};

TEST_F(RecordFileTest, MissingFileHoldsNothing) {
  RecordFile f("NOTES.DAT", 4);
  EXPECT_FALSE(f.Exists());
  EXPECT_EQ(f.SizeBytes(), -1);
  EXPECT_EQ(f.Count(), 0);
  char buf[4];
  EXPECT_FALSE(f.Read(0, buf));
}

TEST_F(RecordFileTest, AppendCreatesAndGrowsAndReadsBack) {
  RecordFile f("NOTES.DAT", 4);
  EXPECT_EQ(f.Append("abcd"), 0);
  EXPECT_EQ(f.Append("efgh"), 1);
  EXPECT_EQ(Contents("NOTES.DAT"), "abcdefgh");
  EXPECT_EQ(f.Count(), 2);
  char buf[4];
  ASSERT_TRUE(f.Read(1, buf));
  EXPECT_EQ(std::string(buf, 4), "efgh");
  // Record 2 would need 12 bytes and the file holds 8.
  EXPECT_FALSE(f.Read(2, buf));
  EXPECT_FALSE(f.Read(-1, buf));
}

TEST_F(RecordFileTest, FileNamesIgnoreCase) {
  Put("notes.dat", "wxyz");
  RecordFile f("NOTES.DAT", 4);
  EXPECT_EQ(f.Count(), 1);
  f.Append("1234");
  EXPECT_EQ(Contents("notes.dat"), "wxyz1234");
}

// Six bytes make one whole record and two stray bytes; the append cuts back to 4 before writing,
// so the new record gets number 1.
TEST_F(RecordFileTest, ShortTailIsNeverReadAndAppendReplacesIt) {
  Put("NOTES.DAT", "abcdef");
  RecordFile f("NOTES.DAT", 4);
  EXPECT_EQ(f.Count(), 1);
  char buf[4];
  EXPECT_FALSE(f.Read(1, buf));
  EXPECT_EQ(f.Append("WXYZ"), 1);
  EXPECT_EQ(Contents("NOTES.DAT"), "abcdWXYZ");
}

TEST_F(RecordFileTest, WriteInPlaceAndTypedAccess) {
  RecordFile f = RecordFileOf<LockedUserRecord>("NoNote.cfg");
  std::vector<uint8_t> fresh = NewLockedUsersFile("Brimlet", "0.60");
  f.Replace(fresh.data(), fresh.size());
  LockedUserRecord r = *ReadRecord<LockedUserRecord>(f, 4);
  r.LockedName = "John Doe";
  WriteRecord(f, 4, r);
  EXPECT_EQ(f.SizeBytes(), 7751);
  EXPECT_EQ(ReadRecord<LockedUserRecord>(f, 4)->LockedName, "John Doe");
  EXPECT_EQ(ReadRecord<LockedUserRecord>(f, 5)->LockedName, "");
  EXPECT_FALSE(ReadRecord<LockedUserRecord>(f, 23).has_value());
}

TEST_F(RecordFileTest, ReplaceKeepsPermissionsAndLeavesNoTemporary) {
  Put("Brimlet.Cfg", "old");
  chmod((dir_ + "/Brimlet.Cfg").c_str(), 0640);
  RecordFile f("Brimlet.Cfg", 5);
  f.Replace("new!!", 5);
  EXPECT_EQ(Contents("Brimlet.Cfg"), "new!!");
  struct stat st;
  ASSERT_EQ(stat((dir_ + "/Brimlet.Cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // A single directory entry shows that the replacement's new file was renamed over the old one
  // and not left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

// A file-size limit makes the write fail part-way, as a full disk would.
class FileSizeLimit {
 public:
  // Ignoring SIGXFSZ turns a write past the limit into an ordinary error instead of ending the
  // process. Only the soft limit is lowered, so the destructor can raise it again without
  // privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  // The limit is lifted before the old signal handler returns, so no write in between can raise
  // the signal with its default action.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(RecordFileTest, FailedWritesLeaveTheOldContents) {
  Put("NOTES.DAT", "abcd");
  Put("Brimlet.Cfg", "old");
  RecordFile notes("NOTES.DAT", 4);
  RecordFile cfg("Brimlet.Cfg", 8);
  {
    // With 4 bytes present, a limit of 6 leaves room for only half of the appended record, which
    // forces the cut back to 4. The 8-byte replacement can't fit either.
    FileSizeLimit limit(6);
    EXPECT_THROW(notes.Append("efgh"), plat::RunError);
    EXPECT_THROW(cfg.Replace("12345678", 8), plat::RunError);
  }
  EXPECT_EQ(Contents("NOTES.DAT"), "abcd") << "the torn record is cut back";
  EXPECT_EQ(Contents("Brimlet.Cfg"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
}

}  // namespace

}  // namespace common
