#include "platform/dos/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

// A log named by a FIFO (a sysop piping it into a reader) is written to while the reader is
// there; with nobody reading, opening it would wait for ever, so it is refused at once.
TEST(DosFileAppend, AFifoIsWrittenWhenReadAndRefusedWhenNot) {
  TempDir dir("brim-dosfile-");
  const std::string path = dir.Path() + "/Brimlet.log";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  Dos dos;
  try {
    DosFile log(dos, path, DosFile::Mode::kAppend);
    ADD_FAILURE() << "a FIFO with no reader was opened";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code(), kErrAccessDenied);
  }

  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    DosFile log(dos, path, DosFile::Mode::kAppend);
    log.Write("line\r\n");
  }
  char buf[16] = {};
  EXPECT_EQ(::read(reader, buf, sizeof buf), 6);
  EXPECT_EQ(std::string(buf), "line\r\n");
  ::close(reader);
}

}  // namespace
}  // namespace plat
