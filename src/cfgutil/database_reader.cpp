#include "cfgutil/database_reader.h"

#include <algorithm>
#include <cstdio>

#include "cfgutil/note_removal.h"
#include "cfgutil/setup_home.h"
#include "cfgutil/title_screen.h"
#include "cfgutil/toolkit.h"
#include "common/config.h"
#include "common/record_file.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "formats/note_record.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/platform.h"

namespace brimset {

using formats::kNoteLineSlots;
using formats::NoteRecord;

using common::ReadRecord;
using common::RecordFile;
using common::RecordFileOf;
using common::UpperCase;
using common::WriteStyledLocal;

namespace {

constexpr uint8_t kEsc = 27;
const std::string kRule(78, '\xC4');  // fills a line of the reader's 78-column window

plat::Screen& Scr() { return plat::Pc().screen(); }

// The colour stays in force afterwards, so ShowNote goes back to 15 before the next label.
void Coloured(int colour, const std::string& text) {
  Scr().TextColor(colour);
  Scr().Write(text);
}

NoteRecord ReadNote(const RecordFile& file, int64_t n) {
  std::optional<NoteRecord> note = ReadRecord<NoteRecord>(file, n);
  if (!note) {
    // The file was deleted or cut while the reader had it.
    throw plat::RunError(file.Exists() ? plat::kErrDiskRead : plat::kErrFileNotFound, file.Path());
  }
  return *note;
}

void ShowNote(const NoteRecord& note, int64_t number) {
  plat::Screen& s = Scr();
  s.ClrScr();
  s.GotoXY(1, 2);
  WriteStyledLocal(" Record Number: ");
  Coloured(14, std::to_string(number));
  s.WriteLn();
  s.TextColor(15);
  s.WriteLn();

  WriteStyledLocal(" Author of Message : ");
  Coloured(14, note.AuthorName);
  s.WriteLn();
  s.TextColor(15);
  WriteStyledLocal(" Alias Assumed     : ");
  Coloured(14, note.AliasUsed.empty() ? "No Alias Assumed" : note.AliasUsed);
  s.WriteLn();
  s.TextColor(15);
  s.WriteLn();

  // Written after the author and alias, so a long name runs under them.
  s.GotoXY(51, 4);
  WriteStyledLocal(" Date Written : ");
  Coloured(14, note.DateWritten);
  s.WriteLn();
  s.TextColor(15);
  s.GotoXY(51, 5);
  WriteStyledLocal(" Time Written : ");
  Coloured(14, note.TimeWritten);
  s.WriteLn();
  s.TextColor(15);

  Coloured(1, kRule);
  // A damaged count never takes the reader past the fifteen line slots.
  int last = std::min<int>(note.LineCount, static_cast<int>(kNoteLineSlots));
  for (int n = 1; n <= last; ++n) {
    const std::string& line = note.NoteLines[n - 1];
    if (line.empty()) continue;
    char label[3];
    std::snprintf(label, sizeof label, "%02d", n);
    Coloured(12, " [");
    Coloured(14, label);
    Coloured(12, "]");
    Coloured(9, "-> ");
    s.TextColor(15);
    WriteStyledLocal(line);
    s.WriteLn();
  }
  Coloured(1, kRule);
  s.TextColor(15);
}

void ShowEmpty() {
  plat::Screen& s = Scr();
  s.ClrScr();
  s.GotoXY(1, 2);
  s.TextColor(15);
  WriteStyledLocal(" The note database holds no notes yet.");
  s.GotoXY(1, 4);
  WriteStyledLocal(" Press any key to return.");
  plat::Pc().ReadKey();
}

// Asks whether the note shown is to be removed and removes it on Y: true when it was. The
// question stands in a box over the note, which is drawn again afterwards.
bool OfferRemoval(const NoteRecord& note, int64_t number) {
  plat::Screen& s = Scr();
  WidePromptBox("Remove Note");
  s.TextColor(15);
  WriteStyledLocal(" Remove note " + std::to_string(number) + " by " + note.AuthorName + "?");
  s.GotoXY(1, 2);
  WriteStyledLocal(" It leaves the database, and the bulletins show the notes left.");
  s.GotoXY(1, 3);
  WriteStyledLocal(" Remove it? (y/N): ");
  const uint8_t answer = plat::Pc().ReadKey();
  if (answer == 0) plat::Pc().ReadKey();  // an extended key is taken whole
  bool removed = false;
  if (answer == 'Y' || answer == 'y') {
    std::string why;
    try {
      removed = RemoveStoredNote(number, note.ToBytes()) == NoteRemoval::kRemoved;
      why = " The database has changed since this note was shown:";
    } catch (const plat::LockTimeout&) {
      why = " Another program has held the note database for too long:";
    }
    if (!removed) {
      s.ClrScr();
      WriteStyledLocal(why);
      s.GotoXY(1, 2);
      WriteStyledLocal(" nothing was removed. Press a key to see the notes as they are now.");
      WaitForKey();
    }
  }
  s.Window(2, 2, 79, 24);
  s.TextBackground(0);
  return removed;
}

}  // namespace

void RunDatabaseReader() {
  plat::Screen& s = Scr();
  s.Window(1, 1, 80, 25);
  s.ClrScr();

  RecordFile file = RecordFileOf<NoteRecord>(SetupDatabasePath());
  int64_t count = file.Count();
  int64_t current = 0;

  HalfBlockBox(1, 1, 25, 80, 1, 15, true);
  s.TextColor(11);
  s.TextBackground(1);
  s.GotoXY(3, 1);
  s.Write(" DataFile Reader ");
  s.GotoXY(3, 25);
  s.Write(" (>)Forward (<)Reverse ");
  s.TextBackground(0);
  s.Window(2, 2, 79, 24);
  s.ClrScr();

  if (count == 0) {
    ShowEmpty();
  } else {
    bool extended = false;  // the key before was the 0 of an extended key
    for (;;) {
      const NoteRecord note = ReadNote(file, current);
      ShowNote(note, current);
      const uint8_t typed = plat::Pc().ReadKey();
      const bool scanCode = extended;
      extended = typed == 0;
      uint8_t key = UpperCase(std::string(1, static_cast<char>(typed)))[0];
      if (key == kEsc) break;
      if (scanCode && typed == plat::kScanDel) {
        // Del: a key the reader had no use for (its 0 shows the note again, as any other key).
        if (!OfferRemoval(note, current)) continue;
        count = file.Count();
        if (count == 0) {
          ShowEmpty();
          break;
        }
        current = std::min(current, count - 1);
      } else if (key == '>' || key == 'M') {
        current = current + 1 < count ? current + 1 : 0;
      } else if (key == '<' || key == 'K') {
        // The wrap takes the file as it is now: a node may have appended since it was opened.
        current = current > 0 ? current - 1 : std::max<int64_t>(file.Count() - 1, 0);
      }
    }
  }

  s.Window(1, 1, 80, 25);
  RestoreScreenStash();
}

}  // namespace brimset
