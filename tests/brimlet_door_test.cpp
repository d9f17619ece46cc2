// The door as a BBS runs it: a remote caller on standard input and output (pipes), and a local
// caller at the sysop's own terminal (a pseudo-terminal), each screen rendered by libvterm.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/config_record.h"
#include "formats/note_record.h"
#include "sim/sim_platform.h"
#include "support/ansi_text.h"
#include "support/file_text.h"
#include "support/process_runner.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"

using formats::ConfigBytes;
using formats::DefaultConfigRecord;
using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

class BrimletDoorTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_ + "/node1"); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return FileBytes(dir_ + "/" + name); }
  void WriteConfig() const {
    ConfigBytes config = DefaultConfigRecord("Brimlet", "0.60", "Brimlet developers").ToBytes();
    Write("Brimlet.Cfg", std::string(config.begin(), config.end()));
  }
  void WriteNote() const {
    NoteRecord note = NewNoteRecord("Brimlet", "0.60");
    note.AuthorName = "Ann Author";
    note.AliasUsed = "Ghost";
    note.Verb = "murmurs";
    note.Adverb = "happily";
    note.NoteLines[0] = "Hello to the next caller";
    note.LineCount = 1;
    note.DateWritten = "12-24-26";
    note.TimeWritten = "06:30p";
    NoteBytes bytes = note.ToBytes();
    Write("BRIMLET.DAT", std::string(bytes.begin(), bytes.end()));
  }
  // A drop file as a package on Linux writes it: LF line ends.
  void WriteDorinfo(const std::string& port) const {
    Write("node1/DORINFO1.DEF", "TEST BBS\nSYSOP\nNAME\n" + port +
                                    "\n38400 BAUD,N,8,1\n0\nGHOST\n\nNEW YORK, NY\n1\n50\n45\n");
  }
  std::vector<std::string> Args() const { return {"/D:" + dir_ + "/node1"}; }
  std::vector<std::string> Env() const { return {"QUVEL=" + dir_}; }

  TempDir tmp_{"brimlet_door_e2e."};
  std::string dir_ = tmp_.Path();
};

TEST_F(BrimletDoorTest, ARemoteCallerOnPipesReadsTheNoteAndQuits) {
  WriteConfig();
  WriteNote();
  WriteDorinfo("COM1");
  ScreenSession door(ScreenSession::kPipes, BuiltProgram("brimlet"), dir_, Args(), Env());
  ASSERT_TRUE(door.WaitFor("To Continue:")) << door.Screen();
  EXPECT_TRUE(door.Shows("Brimlet v0.60"));
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Make A Selection:")) << door.Screen();
  EXPECT_TRUE(door.Shows("Read Current Message")) << door.Screen();
  door.Send("r");
  ASSERT_TRUE(door.WaitFor("Press ENTER to continue:")) << door.Screen();
  EXPECT_TRUE(door.Shows(" Ghost happily murmurs:")) << door.Screen();
  EXPECT_TRUE(door.Shows(" Hello to the next caller")) << door.Screen();
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Make A Selection:")) << door.Screen();
  door.Send("q");
  EXPECT_EQ(door.WaitExit(), 0);
  EXPECT_NE(WithoutAnsi(door.Output()).find("Thank You For Using Brimlet v0.60 - "),
            std::string::npos);
  // None of the sysop's lines reached the caller, nor the standard error stream: a pipe there may
  // lead to the caller too (a terminal or a file gets them, as start_lines_test shows).
  EXPECT_EQ(door.Errors().find("Note To All Users Door"), std::string::npos) << door.Errors();
  EXPECT_EQ(door.Errors().find("No Multitasker Detected"), std::string::npos);
  EXPECT_EQ(door.Output().find("Note To All Users Door"), std::string::npos);
  std::string log = Read("Brimlet.log");
  EXPECT_NE(log.find(": Ghost ran Brimlet\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(": Ghost browsed current note\r\n"), std::string::npos);
  EXPECT_NE(log.find(": Ghost exited Brimlet\r\n"), std::string::npos);
}

TEST_F(BrimletDoorTest, ACallerWhoHangsUpAtTheMenuEndsTheDoor) {
  WriteConfig();
  WriteDorinfo("COM1");
  ScreenSession door(ScreenSession::kPipes, BuiltProgram("brimlet"), dir_, Args(), Env());
  ASSERT_TRUE(door.WaitFor("To Continue:")) << door.Screen();
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Make A Selection:")) << door.Screen();
  door.HangUp();
  EXPECT_EQ(door.WaitExit(), 0);
  EXPECT_EQ(Read("Brimlet.log").find("exited"), std::string::npos);
}

// Refusals before the drop file is read reach the sysop on the standard error stream.
TEST_F(BrimletDoorTest, RefusalsAreReadableOnStandardError) {
  {
    ScreenSession door(ScreenSession::kPipes, BuiltProgram("brimlet"), dir_, Args(), Env());
    EXPECT_EQ(door.WaitExit(), 0);
    EXPECT_NE(door.Errors().find(
                  "\xC2\xB7 Configuration File not found! Refer to Documentation \xC2\xB7"),
              std::string::npos)
        << door.Errors();
    EXPECT_EQ(door.Output(), "");
  }
  WriteConfig();
  {
    // A drop directory with a long name: the refusal is one line however long it is.
    std::filesystem::create_directories(dir_ + "/A_DROP_DIRECTORY_LONG");
    ScreenSession door(ScreenSession::kPipes, BuiltProgram("brimlet"), dir_,
                       {"/D:" + dir_ + "/A_DROP_DIRECTORY_LONG"}, Env());
    EXPECT_EQ(door.WaitExit(), 0);
    const std::string& err = door.Errors();
    std::size_t at = err.find("Dorinfo1.Def file can't be found \xC2\xB7\n");
    ASSERT_NE(at, std::string::npos) << err;
    std::size_t start = err.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    std::string line = err.substr(start, err.find('\n', at) - start);
    EXPECT_NE(line.find("/A_DROP_DIRECTORY_LONG/"), std::string::npos) << err;
    EXPECT_GT(line.size(), 80u);
    EXPECT_EQ(door.Output(), "");
  }
}

TEST_F(BrimletDoorTest, ALinkItCannotReadIsRefused) {
  ProcessOptions options;
  options.workDir = dir_;
  options.args = {"--link=carrier-pigeon"};
  ProcessResult bad = RunProcess(BuiltProgram("brimlet"), options);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--link=carrier-pigeon"), std::string::npos) << bad.err;
}

// A local caller on a terminal that cannot place the cursor would sit before a blank screen.
TEST_F(BrimletDoorTest, ALocalCallerOnADumbTerminalIsRefused) {
  WriteConfig();
  WriteDorinfo("COM0");
  std::vector<std::string> env = Env();
  env.push_back("TERM=dumb");
  ScreenSession door(ScreenSession::kPty, BuiltProgram("brimlet"), dir_, Args(), env);
  EXPECT_EQ(door.WaitExit(), 1);
  EXPECT_TRUE(door.Shows("brimlet: the terminal type \"dumb\" cannot place the cursor"))
      << door.Output();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/Brimlet.log"));
}

// A caller at the local keyboard with no terminal (a script, systemd, ssh host cmd): refused at
// once with one line, as a terminal that cannot place the cursor is; --check says the same.
TEST_F(BrimletDoorTest, ALocalCallerWithoutATerminalIsRefusedAtOnce) {
  WriteConfig();
  WriteDorinfo("COM0");
  const std::string why =
      "brimlet: the caller is at this machine's keyboard (the drop file says local), but "
      "standard input and output are not a terminal; run the door on one, or name the caller's "
      "link with --link";
  ScreenSession door(ScreenSession::kPipes, BuiltProgram("brimlet"), dir_, Args(), Env());
  EXPECT_EQ(door.WaitExit(), 1);
  // The start-up lines held until then come first, as before any refusal of a terminal.
  const std::string& errors = door.Errors();
  EXPECT_EQ(errors.size() > why.size() ? errors.substr(errors.size() - why.size() - 1) : errors,
            why + "\n");
  EXPECT_EQ(door.Output(), "");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/Brimlet.log"));

  std::vector<std::string> args = Args();
  args.push_back("--check");
  ScreenSession check(ScreenSession::kPipes, BuiltProgram("brimlet"), dir_, args, Env());
  EXPECT_EQ(check.WaitExit(), 1);
  EXPECT_NE(check.Output().find("Link:"), std::string::npos) << check.Output();
  EXPECT_NE(check.Output().find(why), std::string::npos) << check.Output();
}

// A caller at the local keyboard (COM0): the door draws the sysop's screen on the terminal and
// reads its keys; no link is opened, whatever --link says.
TEST_F(BrimletDoorTest, ALocalCallerUsesTheSysopsTerminal) {
  WriteConfig();
  WriteDorinfo("COM0");
  ScreenSession door(ScreenSession::kPty, BuiltProgram("brimlet"), dir_, Args(), Env());
  ASSERT_TRUE(door.WaitFor("Press [Enter] To Continue:")) << door.Output();
  // 45 minutes, or 44 when the clock's minute turned while the door started.
  ASSERT_TRUE(door.WaitFor("TL=0004")) << door.Output();
  // The status bar on row 25: the caller, ANSi, Local and the minutes left.
  std::string bar = door.AsciiRow(25);
  ASSERT_GE(bar.size(), 78u) << bar;
  EXPECT_EQ(bar.substr(1, 5), "Ghost");
  EXPECT_EQ(bar.substr(55, 4), "ANSi");
  EXPECT_EQ(bar.substr(60, 5), "Local");
  EXPECT_EQ(bar.substr(70, 7), "TL=0004");
  door.Send("x\r");
  ASSERT_TRUE(door.WaitFor("Make A Selection:"));
  door.Send("r");
  ASSERT_TRUE(door.WaitFor("A Note must exist in order to read it!"));
  ASSERT_TRUE(door.WaitFor("Make A Selection:"));
  door.Send("q");
  EXPECT_EQ(door.WaitExit(), 0);
  std::string log = Read("Brimlet.log");
  EXPECT_NE(log.find(": Ghost exited Brimlet\r\n"), std::string::npos) << log;
}

// The local caller's screen on a terminal of 8 colours, the signal characters taken as keys.
TEST_F(BrimletDoorTest, ALocalScreenOnEightColoursTakesCtrlCAsAKey) {
  WriteConfig();
  WriteNote();
  WriteDorinfo("COM0");
  ScreenSession t(ScreenSession::kPty, 25, 80);
  t.Start(BuiltProgram("brimlet"), dir_, Args(), {"QUVEL=" + dir_, "TERM=xterm"});
  ASSERT_TRUE(t.WaitFor("Press [Enter] To Continue:"));
  EXPECT_EQ(t.FirstUnreadableCell(), "");
  t.Send("\r");
  ASSERT_TRUE(t.WaitFor("Make A Selection:"));
  EXPECT_EQ(t.FirstUnreadableCell(), "");
  t.Send("\x03\x1c\x1a");
  t.Send("r");
  ASSERT_TRUE(t.WaitFor("Hello to the next caller"));
  EXPECT_EQ(t.FirstUnreadableCell(), "");
  t.Send("\r");
  ASSERT_TRUE(t.WaitFor("Make A Selection:"));
  t.Send("q");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_TRUE(t.CanonicalEcho());
}

// Keys typed while the terminal is too small to show the screen reach nothing.
TEST_F(BrimletDoorTest, KeysTypedOnATooSmallTerminalAreDropped) {
  WriteConfig();
  WriteNote();
  WriteDorinfo("COM0");
  ScreenSession t(ScreenSession::kPty, 24, 80);
  t.Start(BuiltProgram("brimlet"), dir_, Args(), {"QUVEL=" + dir_});
  ASSERT_TRUE(t.Until([&] { return t.Shows("80 x 25") && t.Shows("80 x 24"); }));
  t.Send("\r");
  usleep(300 * 1000);
  t.Send("r");
  usleep(300 * 1000);
  t.Send("q");
  usleep(300 * 1000);
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor("Press [Enter] To Continue:"));
  t.Send("\r");
  ASSERT_TRUE(t.WaitFor("Make A Selection:"));
  t.Send("q");
  EXPECT_EQ(t.WaitExit(), 0);
  std::string log = Read("Brimlet.log");
  EXPECT_EQ(log.find("browsed current note"), std::string::npos) << log;
  EXPECT_NE(log.find("exited Brimlet"), std::string::npos) << log;
}

}  // namespace
