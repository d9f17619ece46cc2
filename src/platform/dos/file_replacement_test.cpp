#include "platform/dos/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.Path() + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return FileBytes(Path(name)); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  Dos dos_;
  TempDir dir_{"brim-replace-"};
};

// Whatever the writer does, the file holds either its old contents or the new ones, and no other
// file is left beside it.
TEST_F(FileReplacementTest, TheFileHoldsTheOldOrTheNewContentsWhole) {
  const struct {
    bool oldFile, commit, keep;
    std::string after;  // "" when there is no file
  } cases[] = {
      {true, false, false, "old"}, {true, true, false, "old"}, {true, true, true, "new"},
      {false, false, false, ""},   {false, true, false, ""},   {false, true, true, "new"},
  };
  const mode_t mask = umask(0);
  umask(mask);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldFile) + std::to_string(c.commit) + std::to_string(c.keep));
    fs::remove(Path("NEWS.ans"));
    bool grouped = false, owned = false;
    if (c.oldFile) {
      Put("NEWS.ans", "old");
      chmod(Path("NEWS.ans").c_str(), 0640);
      // Another group, where the test may give one (as root): the new file is to keep it.
      grouped = chown(Path("NEWS.ans").c_str(), static_cast<uid_t>(-1), getegid() + 1) == 0;
      // And another owner, as root: the door's user, when root replaces one of its files.
      owned = chown(Path("NEWS.ans").c_str(), geteuid() + 1, static_cast<gid_t>(-1)) == 0;
    }
    {
      FileReplacement replacement(dos_, Path("NEWS.ans"));
      replacement.Write("new");
      EXPECT_EQ(Read("NEWS.ans"), c.oldFile ? "old" : "") << "nothing shows before the commit";
      if (c.commit) {
        replacement.Commit();
        EXPECT_EQ(Read("NEWS.ans"), "new");
      }
      if (c.keep) replacement.Keep();
    }
    EXPECT_EQ(Names(),
              c.after.empty() ? std::set<std::string>{} : std::set<std::string>{"NEWS.ans"});
    if (!c.after.empty()) {
      EXPECT_EQ(Read("NEWS.ans"), c.after);
      // The old file's permissions, or a new file's as for any file the program creates.
      struct stat st;
      ASSERT_EQ(stat(Path("NEWS.ans").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.oldFile ? 0640u : 0666u & ~mask);
      EXPECT_EQ(st.st_gid, c.oldFile && grouped ? getegid() + 1 : getegid());
      EXPECT_EQ(st.st_uid, c.oldFile && owned ? geteuid() + 1 : geteuid());
    }
  }
}

// A new file is only ever made where no name is: never through a link planted there.
TEST_F(FileReplacementTest, ANewFileIsNeverMadeThroughAnExistingName) {
  Put("target", "precious");
  fs::create_symlink(Path("target"), Path("planted"));
  EXPECT_THROW(DosFile(dos_, Path("planted"), DosFile::Mode::kCreateNew), RunError);
  EXPECT_THROW(DosFile(dos_, Path("target"), DosFile::Mode::kCreateNew), RunError);
  EXPECT_EQ(Read("target"), "precious");
}

TEST_F(FileReplacementTest, AFailureNamesTheFileAsTheProgramNamedIt) {
  try {
    FileReplacement replacement(dos_, Path("nodir/NEWS.ans"));
    FAIL() << "a file was made in no directory";
  } catch (const RunError& e) {
    EXPECT_EQ(e.file(), Path("nodir/NEWS.ans"));
    EXPECT_EQ(e.code(), kErrPathNotFound);
  }
}

}  // namespace
}  // namespace plat
