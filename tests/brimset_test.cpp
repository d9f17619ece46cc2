// build/brimset on a pseudo-terminal, its screen rendered by libvterm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "formats/note_record.h"
#include "sim/sim_platform.h"
#include "support/file_text.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"

using formats::kNoteRecordSize;
using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

const std::string kBrimSet = std::string(BRIM_BUILD_DIR) + "/brimset";
const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C", kLeft = "\x1b[D",
                  kEnter = "\r", kEsc = "\x1b";

class BrimSetE2e : public ::testing::Test {
 protected:
  std::string Config() const { return FileBytes(dir_ + "/Brimlet.Cfg"); }
  TempDir tmp_{"brim_brimset_e2e_"};
  std::string dir_ = tmp_.Path();
};

TEST_F(BrimSetE2e, TogglePickAliasSaveAndExit) {
  {
    ScreenSession t(ScreenSession::kPty, 25, 80);
    t.Start(kBrimSet, dir_, {}, {"RA="});
    ASSERT_TRUE(t.WaitFor("Exit Without Save"));
    t.Send(kDown + kDown + kEnter);
    ASSERT_EQ(t.WaitExit(), 0);
  }
  const std::string before = Config();
  ASSERT_EQ(before.size(), 461u);

  ScreenSession t(ScreenSession::kPty, 25, 80);
  t.Start(kBrimSet, dir_, {}, {"RA="});
  ASSERT_TRUE(t.WaitFor("Save & Exit"));
  ASSERT_TRUE(t.Until([&] { return t.Glyph(24, 80) == 0x2580u; }));
  // The screen as the sysop sees it: box and half-block glyphs, the bar's highlight on a light
  // background of its own.
  EXPECT_EQ(t.Glyph(3, 1), 0x2588u);  // █
  EXPECT_EQ(t.Glyph(3, 2), 0x2580u);  // ▀
  EXPECT_EQ(t.Glyph(24, 80), 0x2580u);
  EXPECT_EQ(t.Glyph(1, 79), 0x2500u);  // ─
  EXPECT_NE(t.Row(2).find("File     Paths     Toggles     Names     Colors     Other"),
            std::string::npos);
  EXPECT_NE(t.Background(2, 1), t.Background(2, 6));

  // Esc leaves a text field at once and keeps the old value.
  t.Send(kRight + kRight + kRight);
  ASSERT_TRUE(t.WaitFor("SysOp Name"));
  t.Send(kEnter);
  ASSERT_TRUE(t.WaitFor("Enter the name of your Bulletin Board System"));
  t.Send("zz");
  ASSERT_TRUE(t.WaitFor("Noname BBSzz"));
  t.Send(kEsc);
  ASSERT_TRUE(t.Until([&] { return !t.Shows("Noname BBS"); }));

  t.Send(kLeft);
  ASSERT_TRUE(t.WaitFor("Pick Alias         YES"));
  t.Send(kEnter);
  ASSERT_TRUE(t.WaitFor("Pick Alias         NO"));
  t.Send(kLeft + kLeft);
  ASSERT_TRUE(t.WaitFor("Save Without Exit"));
  t.Send(kEnter);
  ASSERT_EQ(t.WaitExit(), 0);
  EXPECT_TRUE(t.Shows("Thank you for using Brimlet v0.60 Sysop Configuration Utility"));
  EXPECT_TRUE(t.CanonicalEcho());  // the terminal is given back as it was

  const std::string after = Config();
  ASSERT_EQ(after.size(), 461u);
  for (std::size_t i = 0; i < after.size(); ++i)
    if (i != 430) {
      EXPECT_EQ(after[i], before[i]) << "byte " << i;
    }
  EXPECT_EQ(before[430], 1);
  EXPECT_EQ(after[430], 0);
}

// A terminal of 8 colours cannot show light backgrounds: every highlight, field and label must
// still stand out, on every screen.
TEST_F(BrimSetE2e, EveryScreenStaysReadableInEightColours) {
  NoteRecord note = NewNoteRecord("Brimlet", "0.60");
  note.AuthorName = "Ann Author";
  note.NoteLines[0] = "Hello";
  note.LineCount = 1;
  NoteBytes bytes = note.ToBytes();
  std::ofstream(dir_ + "/BRIMLET.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ScreenSession t(ScreenSession::kPty, 25, 80);
  t.Start(kBrimSet, dir_, {}, {"RA=", "TERM=xterm"});
  ASSERT_TRUE(t.WaitFor("Save & Exit"));
  EXPECT_EQ(t.FirstUnreadableCell(), "");
  EXPECT_NE(t.ShownColours(2, 1), t.ShownColours(2, 6));  // the bar's title "File"
  EXPECT_NE(t.ShownColours(4, 3), t.ShownColours(5, 3));  // the pull-down's current item
  EXPECT_NE(t.ShownColours(4, 3), t.ShownColours(2, 6));

  struct Step {
    std::string keys;
    std::function<bool()> shown;
    std::string leave;
  };
  auto shows = [&](const std::string& text) { return [&t, text] { return t.Shows(text); }; };
  // Each step starts where the one before it left: the File pull-down first.
  const Step steps[] = {
      {kDown + kDown + kDown + kEnter, shows("Program Information"), "x"},
      // The locked-users list with its first slot's field open.
      {kDown + kEnter + kEnter, [&] { return t.Glyph(2, 29) == 0x2591u; }, kEsc + kEsc},
      {kDown + kEnter, shows("Record Number:"), kEsc},
      {kRight + kEnter, shows("Enter filename of the bulletins files"), kEsc},
      {kRight, shows("Ctrl Codes Allowed"), kRight},  // the Toggles pull-down, then Names
      {kRight + kEnter, shows("Select color you wish to use"), kEsc},
      {kUp + kEnter, shows("Colors have now been reset"), "x"},
      {kRight + kDown + kDown + kDown + kDown + kDown + kEnter, shows("Enter the minimum security"),
       kEsc},
      {kUp + kUp + kEnter, shows("Select Message Border Type"), kEsc},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    t.Send(step.keys);
    ASSERT_TRUE(t.Until(step.shown));
    t.Until([] { return false; }, 200);  // the rest of the drawing
    EXPECT_EQ(t.FirstUnreadableCell(), "");
    t.Send(step.leave);
    ASSERT_TRUE(t.Until([&] { return !step.shown(); }));
  }
  t.Send(kRight + kEnter);  // from Other round to File: Save & Exit
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(BrimSetE2e, SmallTerminalWaitsUntilItIsLargeEnough) {
  ScreenSession t(ScreenSession::kPty, 24, 80);
  t.Start(kBrimSet, dir_, {}, {"RA="});
  ASSERT_TRUE(t.Until([&] { return t.Shows("80 x 25") && t.Shows("80 x 24"); }));
  EXPECT_FALSE(t.Shows("Save & Exit"));
  // Enter typed blind would have chosen "Save & Exit": it is dropped.
  t.Send(kEnter);
  usleep(200 * 1000);
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor("Save & Exit"));
  // The terminal's signal characters are keys, ignored by the pull-down.
  t.Send("\x03\x1c\x1a");
  t.Send(kDown + kDown + kEnter);
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_TRUE(t.Shows("Thank you for using"));
}

TEST_F(BrimSetE2e, ATerminalThatCannotPlaceTheCursorIsRefusedBeforeAnyFile) {
  ScreenSession t(ScreenSession::kPty, 25, 80);
  t.Start(kBrimSet, dir_, {}, {"RA=", "TERM=dumb"});
  EXPECT_EQ(t.WaitExit(), 1);
  EXPECT_TRUE(t.Shows("brimset: the terminal type \"dumb\" cannot place the cursor"));
  EXPECT_TRUE(t.CanonicalEcho());
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/Brimlet.Cfg"));
}

TEST_F(BrimSetE2e, LargerTerminalShowsTheScreenTopLeft) {
  ScreenSession t(ScreenSession::kPty, 30, 100);
  t.Start(kBrimSet, dir_, {}, {"RA="});
  ASSERT_TRUE(t.Until([&] { return t.Glyph(24, 80) == 0x2580u; }));
  EXPECT_EQ(t.Row(2).rfind("File", 0), 0u);
  EXPECT_EQ(t.Glyph(3, 1), 0x2588u);
  EXPECT_EQ(t.Glyph(24, 81), ' ');
  t.Send(kDown + kDown + kEnter);
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(BrimSetE2e, RefusalIsLeftReadable) {
  std::ofstream(dir_ + "/Brimlet.Cfg", std::ios::binary) << std::string(435, 'x');
  ScreenSession t(ScreenSession::kPty, 25, 80);
  t.Start(kBrimSet, dir_, {}, {"RA="});
  ASSERT_EQ(t.WaitExit(), 0);
  EXPECT_TRUE(t.Shows(
      "\xC2\xB7 Version Conflict - Brimlet.Cfg is not compatible with Brimlet v0.60 \xC2\xB7"));
  EXPECT_TRUE(t.Shows("You must run BrimConv.EXE if you are upgrading from v0.50."));
  EXPECT_EQ(Config(), std::string(435, 'x'));
}

// The terminal's Del key reaches the database reader as the PC's Del, and removes the note shown
// once the question is answered.
TEST_F(BrimSetE2e, DelInTheReaderRemovesTheNoteShown) {
  std::string db;
  for (const char* author : {"Ann Author", "Bob Author"}) {
    NoteRecord note = NewNoteRecord("Brimlet", "0.60");
    note.AuthorName = author;
    note.NoteLines[0] = "Hello";
    note.LineCount = 1;
    NoteBytes bytes = note.ToBytes();
    db.append(bytes.begin(), bytes.end());
  }
  std::ofstream(dir_ + "/BRIMLET.DAT", std::ios::binary) << db;
  ScreenSession t(ScreenSession::kPty, 25, 80);
  t.Start(kBrimSet, dir_, {}, {"RA="});
  ASSERT_TRUE(t.WaitFor("Database Reader"));
  t.Send(kUp + kEnter);  // from the first entry round to the last: the reader
  ASSERT_TRUE(t.WaitFor("Author of Message : Ann Author"));
  t.Send("\x1b[3~");
  ASSERT_TRUE(t.WaitFor("Remove note 0 by Ann Author?"));
  t.Send("y");
  ASSERT_TRUE(t.WaitFor("Author of Message : Bob Author"));
  EXPECT_TRUE(t.Shows("Record Number: 0"));
  t.Send(kEsc);
  ASSERT_TRUE(t.WaitFor("Save & Exit"));
  t.Send(kUp + kUp + kUp + kEnter);  // Exit Without Save
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(FileBytes(dir_ + "/BRIMLET.DAT"), db.substr(kNoteRecordSize));
}

}  // namespace
