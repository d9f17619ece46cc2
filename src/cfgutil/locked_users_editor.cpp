#include "cfgutil/locked_users_editor.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cfgutil/field_editor.h"
#include "cfgutil/setup_home.h"
#include "cfgutil/toolkit.h"
#include "common/common_unit.h"
#include "common/locked_users_file.h"
#include "common/record_file.h"
#include "formats/locked_user_record.h"
#include "platform/platform.h"

namespace brimset {

using formats::kLockedUserSlots;
using formats::LockedUserRecord;

using common::CreateLockedUsersFile;
using common::LockedSlots;
using common::ReadLockedSlots;
using common::ReadRecord;
using common::RecordFile;
using common::RecordFileOf;
using common::StoreLockedSlot;

namespace {

constexpr const char* kLockedUsersFile = "NoNote.cfg";
constexpr int kSlots = static_cast<int>(kLockedUserSlots);
constexpr std::size_t kNameWidth = 36;  // the field on screen, and the dotted list items

std::string ListItem(const std::string& name) {
  std::string item = name;
  if (item.size() < kNameWidth) item.append(kNameWidth - item.size(), '\xFA');
  // A longer name (a file written elsewhere: BrimSet stores at most 36) would wrap inside the
  // list window and, in the last slot, scroll the list under the highlight.
  if (item.size() > kNameWidth) item.resize(kNameWidth);
  return item;
}

}  // namespace

void RunLockedUsersEditor() {
  plat::Screen& screen = plat::Pc().screen();
  screen.Window(1, 1, 80, 25);
  Recolour(2, 29, 24, 40, kShadowAttr);
  HalfBlockBox(1, 27, 25, 40, 1, 15, true);

  RecordFile file = RecordFileOf<LockedUserRecord>(InSetupHome(kLockedUsersFile));
  CreateLockedUsersFile(file);
  // The slots a short file does not hold show empty.
  LockedSlots slots = ReadLockedSlots(file);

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
    StoreLockedSlot(file, slots, k);
  }

  screen.Window(1, 1, 80, 25);
  RestoreScreenStash();
}

}  // namespace brimset
