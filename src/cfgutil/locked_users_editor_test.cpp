/*
 * Drives the locked-users editor with scripted keys on a simulated PC, then checks what it drew
 * and what NoNote.cfg holds. The steps are queued before RunLockedUsersEditor is called and finish
 * with an Esc for the list, which is what ends its loop. Shot i is the screen as it stood before
 * step i was typed, so the effect of a step is looked for in the next shot.
 */
#include "cfgutil/locked_users_editor.h"

#include "formats/locked_user_record.h"
#include "platform/dos/errors.h"
#include "support/stepped_keys_test_util.h"

namespace brimset {

using formats::kLockedUserRecordSize;
using formats::LockedUserBytes;
using formats::LockedUserRecord;
using formats::NewLockedUserRecord;
using formats::NewLockedUsersFile;

namespace {

// An empty slot as the list draws it: no name, then 36 filler dots. A name of 10 characters leaves
// 26 of them.
const std::string kDots36(36, '\xFA');
// An extended PC key is a zero byte and a scan code, here "H" for Up and "P" for Down. The length
// 1 is needed: a string built from "\0" alone would end at the zero and be empty.
const std::string kUp = std::string("\0", 1) + "H";
const std::string kDown = std::string("\0", 1) + "P";

class LockedUsersEditorTest : public SteppedPcDirTest {
 protected:
  std::vector<std::string> Names() const {
    std::string file = ReadFile("NoNote.cfg");
    std::vector<std::string> names;
    // Only whole records are read; a tail shorter than one record ends the loop.
    for (std::size_t at = 0; at + kLockedUserRecordSize <= file.size();
         at += kLockedUserRecordSize) {
      LockedUserBytes b;
      std::copy_n(file.begin() + at, b.size(), b.begin());
      names.push_back(LockedUserRecord::FromBytes(b).LockedName);
    }
    return names;
  }
  // The list item of slot k as drawn: screen row k + 1 from column 29.
  static std::string Item(const plat::Screen& s, int k) { return Text(s, k + 1, 29, 36); }
};

TEST_F(LockedUsersEditorTest, FirstUseCreatesTheFileAndShowsEmptySlots) {
  pc_.Steps({"\x1b"});
  RunLockedUsersEditor();
  std::vector<uint8_t> fresh = NewLockedUsersFile("Brimlet", "0.60");
  EXPECT_EQ(ReadFile("NoNote.cfg"), std::string(fresh.begin(), fresh.end()));

  ASSERT_EQ(pc_.Shots().size(), 1u);
  const plat::Screen& s = pc_.Shots()[0];
  // The frame starts at column 27 and is 40 wide, so its far corner is at 27 + 40 - 1 = 66. The
  // shadow starts two columns further right and ends at 68.
  EXPECT_EQ(s.CharAt(27, 1), kFullBlock);
  EXPECT_EQ(s.CharAt(66, 25), kFullBlock);
  EXPECT_EQ(s.AttrAt(68, 2), kShadowAttr) << "the shadow right of the box";
  for (int k = 1; k <= 23; ++k) EXPECT_EQ(Item(s, k), kDots36) << "slot " << k;
  for (int c = 29; c < 65; ++c) {
    ASSERT_EQ(s.AttrAt(c, 2), 0x9F) << "item 1 is highlighted";
    ASSERT_EQ(s.AttrAt(c, 3), 0x0F);
  }
}

// A disk that fills while the new file is written leaves no NoNote.cfg the door would refuse.
TEST_F(LockedUsersEditorTest, FirstUseWritesTheWholeFileOrNone) {
  pc_.Steps({"\x1b"});
  pc_.dos().InjectDiskFault({"NoNote.cfg", false, 1000});
  EXPECT_THROW(RunLockedUsersEditor(), plat::RunError);
  pc_.dos().ClearDiskFaults();
  // The whole directory is checked, so a leftover temporary file would fail the test as a partial
  // NoNote.cfg would.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(LockedUsersEditorTest, EachChangeIsWrittenAtOnce) {
  pc_.Steps({
      "\r",
      "John Smith\r",  // slot 1
      kDown + "\r",
      std::string(37, 'x') + "\r",  // slot 2: the 37th key is ignored
      kDown + "\r",
      "Temp\r",  // slot 3
      "\r",
      "\x19\r",  // Ctrl-Y and Enter empty slot 3
      kUp + kUp + "\r",
      "Nobody\x1b",  // Esc leaves slot 1 as it was
      "\x1b",
  });
  RunLockedUsersEditor();
  // No step left over shows that the last Esc closed the list, and not the one typed in the field
  // of slot 1.
  EXPECT_FALSE(pc_.StepsLeft());
  std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 23u);
  EXPECT_EQ(names[0], "John Smith");
  EXPECT_EQ(names[1], std::string(36, 'x'));
  EXPECT_EQ(names[2], "");
  for (int i = 3; i < 23; ++i) EXPECT_EQ(names[i], "");

  const auto& shots = pc_.Shots();
  // The field editor runs over the chosen item, white and blue on light blue.
  EXPECT_EQ(Text(shots[1], 2, 29, 36), std::string(36, '\xB0'));
  EXPECT_EQ(shots[1].AttrAt(29, 2), 0x91);
  EXPECT_EQ(Text(shots[3], 3, 29, 36), std::string(36, '\xB0'));
  EXPECT_EQ(Item(shots[2], 1), "John Smith" + std::string(26, '\xFA'))
      << "the list shows the saved name";
  EXPECT_EQ(Item(shots[6], 3), "Temp" + std::string(32, '\xFA'));
  EXPECT_EQ(Item(shots[8], 3), kDots36);
  EXPECT_EQ(Item(shots[10], 1), "John Smith" + std::string(26, '\xFA'));
  EXPECT_EQ(Item(shots[10], 2), std::string(36, 'x'));
  EXPECT_EQ(shots[4].AttrAt(29, 3), 0x9F) << "the list comes back on the item last chosen";

  // Opened again, the list starts on item 1 with the names as saved.
  pc_.Steps({"\x1b"});
  RunLockedUsersEditor();
  const plat::Screen& again = pc_.Shots().back();
  EXPECT_EQ(again.AttrAt(29, 2), 0x9F);
  EXPECT_EQ(again.AttrAt(29, 3), 0x0F);
  EXPECT_EQ(Item(again, 1), "John Smith" + std::string(26, '\xFA'));
}

TEST_F(LockedUsersEditorTest, ShortFileIsWrittenOutWholeOnTheFirstChange) {
  std::string file;
  for (const char* name : {"Alice", "Bob"}) {
    LockedUserRecord r = NewLockedUserRecord("Brimlet", "0.60");
    r.LockedName = name;
    LockedUserBytes b = r.ToBytes();
    file.append(b.begin(), b.end());
  }
  file.append(100, '\x05');  // a torn third record
  WriteFile("NoNote.cfg", file);

  pc_.Steps({kDown + kDown + "\r", "Carol\r", "\x1b"});
  RunLockedUsersEditor();
  const plat::Screen& first = pc_.Shots()[0];
  EXPECT_EQ(Item(first, 1), "Alice" + std::string(31, '\xFA'));
  EXPECT_EQ(Item(first, 2), "Bob" + std::string(33, '\xFA'));
  // The file is 2 * 337 + 100 = 774 bytes long, so record 3 is incomplete and must show as empty,
  // not as its 0x05 bytes.
  EXPECT_EQ(Item(first, 3), kDots36);

  std::string now = ReadFile("NoNote.cfg");
  ASSERT_EQ(now.size(), 7751u);
  std::vector<std::string> names = Names();
  EXPECT_EQ(names[0], "Alice");
  EXPECT_EQ(names[1], "Bob");
  EXPECT_EQ(names[2], "Carol");
  std::vector<uint8_t> fresh = NewLockedUsersFile("Brimlet", "0.60");
  // Slot 4 starts at 3 * 337 = 1011. The torn bytes lay at 674 to 773, inside slot 3, which
  // Carol's record now covers.
  EXPECT_EQ(now.substr(3 * 337), std::string(fresh.begin() + 3 * 337, fresh.end()))
      << "the slots the file lacked are written as empty ones";
}

TEST_F(LockedUsersEditorTest, ANameLongerThanTheListShowsCutAndKeepsTheListInPlace) {
  std::vector<uint8_t> fresh = NewLockedUsersFile("Brimlet", "0.60");
  std::string file(fresh.begin(), fresh.end());
  LockedUserRecord last = NewLockedUserRecord("Brimlet", "0.60");
  last.LockedName = std::string(50, 'L');  // as another program may have written it
  LockedUserBytes b = last.ToBytes();
  // Slot 23 starts at 22 * 337 = 7414; the new record is as long as the one it replaces, so the
  // file keeps its size.
  file.replace(22 * kLockedUserRecordSize, b.size(), std::string(b.begin(), b.end()));
  WriteFile("NoNote.cfg", file);

  pc_.Steps({"\x1b"});
  RunLockedUsersEditor();
  const plat::Screen& s = pc_.Shots()[0];
  // The list window is 38 columns wide and items start in its second, so 50 uncut characters would
  // put 37 on the last row and carry 13 over, moving slot 1 off its row.
  EXPECT_EQ(Item(s, 1), kDots36) << "slot 1 still on its own row";
  EXPECT_EQ(Item(s, 23), std::string(36, 'L'));
  EXPECT_EQ(s.CharAt(29, 25), 0xDC) << "the frame's bottom row stays where it is";
}

}  // namespace

}  // namespace brimset
