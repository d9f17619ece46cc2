#include "cfgutil/locked_users_editor.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cfgutil/field_editor.h"
#include "cfgutil/toolkit.h"
#include "common/common_unit.h"
#include "common/record_file.h"
#include "formats/locked_user_record.h"
#include "platform/platform.h"

namespace {

constexpr const char* kLockedUsersFile = "NoNote.cfg";
constexpr int kSlots = static_cast<int>(kLockedUserSlots);
constexpr std::size_t kNameWidth = 36;  // the field on screen, and the dotted list items

using Slots = std::array<LockedUserRecord, kLockedUserSlots>;

std::string ListItem(const std::string& name) {
  std::string item = name;
  if (item.size() < kNameWidth) item.append(kNameWidth - item.size(), '\xFA');
  // A longer name (a file written elsewhere: BrimSet stores at most 36) would wrap inside the
  // list window and, in the last slot, scroll the list under the highlight.
  if (item.size() > kNameWidth) item.resize(kNameWidth);
  return item;
}

// Writes slot k - 1 back. A file that holds fewer than the 23 records is written out whole first
// (the slots it lacked as the empty ones shown), so that the door accepts it afterwards.
void StoreSlot(RecordFile& file, const Slots& slots, int k) {
  if (file.Count() < kSlots) {
    std::vector<uint8_t> all;
    all.reserve(kLockedUsersFileSize);
    for (const LockedUserRecord& r : slots) {
      LockedUserBytes b = r.ToBytes();
      all.insert(all.end(), b.begin(), b.end());
    }
    file.Replace(all.data(), all.size());
    return;
  }
  WriteRecord(file, k - 1, slots[k - 1]);
}

}  // namespace

void RunLockedUsersEditor() {
  plat::Screen& screen = plat::Pc().screen();
  screen.Window(1, 1, 80, 25);
  Recolour(2, 29, 24, 40, kShadowAttr);
  HalfBlockBox(1, 27, 25, 40, 1, 15, true);

  RecordFile file = RecordFileOf<LockedUserRecord>(kLockedUsersFile);
  if (!file.Exists()) {
    std::vector<uint8_t> fresh = NewLockedUsersFile(ProgramName, ProgramVersion);
    file.Replace(fresh.data(), fresh.size());
  }
  // The whole file in one read. A short file is never read past its end: the slots it does not
  // hold show empty.
  std::vector<uint8_t> all(kLockedUsersFileSize);
  const int64_t held = file.ReadFirst(kSlots, all.data());
  Slots slots;
  for (int i = 0; i < kSlots; ++i) {
    if (i >= held) {
      slots[i] = NewLockedUserRecord(ProgramName, ProgramVersion);
      continue;
    }
    LockedUserBytes bytes;
    std::copy_n(all.begin() + static_cast<std::ptrdiff_t>(i) * kLockedUserRecordSize, bytes.size(),
                bytes.begin());
    slots[i] = LockedUserRecord::FromBytes(bytes);
  }

  int current = 1;
  for (;;) {
    MenuTable items;
    for (const LockedUserRecord& r : slots) items.push_back(ListItem(r.LockedName));
    screen.Window(28, 2, 65, 24);
    screen.ClrScr();
    screen.TextColor(11);
    screen.TextBackground(0);
    HideCursor();
    int k = PickList(current, items, kSlots, 2, 1, 2, static_cast<int>(kNameWidth), 15, 0x9F);
    ShowCursor();
    if (k == 0) break;
    current = k;

    // Another copy of BrimSet may have changed the slot since the list was drawn.
    if (std::optional<LockedUserRecord> r = ReadRecord<LockedUserRecord>(file, k - 1)) {
      slots[k - 1] = *r;
    }
    screen.GotoXY(2, k);
    screen.TextBackground(1);
    FieldEditor(slots[k - 1].LockedName, kFieldFill, static_cast<int>(kNameWidth), kFieldTextColour,
                kFieldFillColour);
    screen.TextBackground(0);
    screen.TextColor(15);
    StoreSlot(file, slots, k);
  }

  screen.Window(1, 1, 80, 25);
  RestoreScreenStash();
}
