// A caller on the door's standard input and output writes a note, saves it and reads it back,
// as a BBS that runs the door on a pseudo-terminal would see it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/config_record.h"
#include "sim/sim_platform.h"
#include "support/file_text.h"
#include "support/process_runner.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"

using formats::ConfigBytes;
using formats::DefaultConfigRecord;

namespace {

// Plays a whole visit to the door program over a pseudo-terminal: enter a two-line note, save it
// without an alias, read it back and quit. SetUp puts a configuration and a drop file in a
// temporary home before the program starts. Keys are sent only after the prompt that takes them
// has appeared, and the files the door wrote are read once it has exited.
class BrimletNoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ConfigBytes config =
        DefaultConfigRecord("Brimlet", "0.60", "Brimlet developers").ToBytes();
    std::ofstream(dir_ + "/Brimlet.Cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(config.data()), config.size());
    std::filesystem::copy_file(
        std::string(BRIM_SOURCE_DIR) + "/tests/data/dropfiles/synchronet/remote/DORINFO1.DEF",
        dir_ + "/DORINFO1.DEF");
  }

  std::string Read(const std::string& name) const { return FileBytes(dir_ + "/" + name); }

  // The caller's screen, row by row.
  static std::string Screen(const ScreenSession& door) {
    std::string rows;
    for (int row = 1; row <= 25; ++row) rows += door.AsciiRow(row) + "\n";
    return rows;
  }

  // Declared before dir_, which is initialised from it; members are built in declaration order.
  TempDir tmp_{"brimlet_note_e2e."};
  std::string dir_ = tmp_.Path();
};

TEST_F(BrimletNoteTest, CallerWritesSavesAndReadsBackANote) {
  ScreenSession door(ScreenSession::kPty, BuiltProgram("brimlet"), dir_,
                     {"/D:" + dir_, "--link=stdio"}, {"QUVEL=" + dir_});
  ASSERT_TRUE(door.WaitFor("To Continue")) << Screen(door);
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Make A Selection")) << Screen(door);
  door.Send("e");
  ASSERT_TRUE(door.WaitFor("[01]->")) << Screen(door);
  // The first \r ends line one, the second ends line two, and the third, on an empty line, ends
  // the entry and brings up the save prompt. The |12 is typed as plain characters.
  door.Send("Hello from the other side\r|12in red\r\r");
  ASSERT_TRUE(door.WaitFor("Save (Y/n) Or (E)dit Line:")) << Screen(door);
  door.Send("y");
  ASSERT_TRUE(door.WaitFor("Would you like to pick an alias? (y/N) :")) << Screen(door);
  door.Send("n");
  ASSERT_TRUE(door.WaitFor("Make A Selection")) << Screen(door);

  door.Send("r");
  ASSERT_TRUE(door.WaitFor("Press ENTER to continue:")) << Screen(door);
  const std::string screen = Screen(door);
  EXPECT_NE(screen.find(" Ghost "), std::string::npos) << screen;
  EXPECT_NE(screen.find(" Hello from the other side"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" in red"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("|12"), std::string::npos) << screen;
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Make A Selection")) << Screen(door);
  door.Send("q");
  EXPECT_EQ(door.WaitExit(), 0);

  // Exactly one note's record, since SetUp made no database.
  EXPECT_EQ(std::filesystem::file_size(dir_ + "/BRIMLET.DAT"), 4109u);
  const std::string plain = Read("NEWS.asc");
  EXPECT_NE(plain.find(" Hello from the other side\r\n in red\r\n"), std::string::npos) << plain;
  // Here |12 has become the sequence for bright red (1;31), while NEWS.asc above holds the same
  // line with no sequence in it.
  EXPECT_NE(Read("NEWS.ans").find("\x1b[1;31min red"), std::string::npos);
  EXPECT_NE(Read("Brimlet.log").find(": Ghost entered a note\r\n"), std::string::npos);
}

}  // namespace
