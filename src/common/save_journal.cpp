/*
 * Lets a save that touches the database and several other files be completed or taken back after
 * an interruption. A SaveJournal constructor writes the intended changes to a file beside the
 * database and syncs it; Done or Drop removes it. FinishUnfinishedSave decodes a journal it finds,
 * compares the database with the recorded old size and record, and then finishes the listed files
 * or puts them back. A journal that doesn't decode changes nothing and is removed. The journal
 * goes last, so an interrupted recovery can be run again.
 */
#include "common/save_journal.h"

#include <algorithm>
#include <cstring>

#include "common/bulletin_publisher.h"
#include "common/file_tests.h"
#include "common/locked_note_database.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/errors.h"
#include "platform/dos/file_replacement.h"
#include "platform/platform.h"

namespace common {

using formats::kNoteRecordSize;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

// A char array without a terminating null, so sizeof gives exactly the 8 header bytes.
constexpr char kMagic[8] = {'B', 'R', 'I', 'M', 'J', 'N', 'L', '\x1A'};
constexpr int64_t kRecordSize = static_cast<int64_t>(kNoteRecordSize);
// A journal is read only up to this size: two bulletin entries and a record are far less.
constexpr int64_t kMaxJournal = 16 << 20;

// 64-bit FNV-1a, used to tell a completely written journal from a torn one. The loop variable is
// unsigned so that bytes above 127 aren't sign-extended into the hash.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Lowest byte first: 258 in four bytes becomes 02 01 00 00.
void PutNumber(std::string& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads the journal's fields in order; every read past the end makes it torn.
class JournalReader {
 public:
  explicit JournalReader(std::string_view bytes) : bytes_(bytes) {}
  // Once set, the flag stays set and later reads return zero or empty, so a caller can read
  // several fields and check once.
  bool Torn() const { return torn_; }
  uint64_t Number(int size) {
    if (!Has(static_cast<std::size_t>(size))) return 0;
    uint64_t value = 0;
    for (int i = 0; i < size; ++i)
      value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += static_cast<std::size_t>(size);
    return value;
  }
  std::string Bytes(std::size_t n) {
    if (!Has(n)) return {};
    std::string out(bytes_.substr(at_, n));
    at_ += n;
    return out;
  }
  std::string Text() { return Bytes(Number(4)); }
  std::size_t At() const { return at_; }

 private:
  // The position advances only after this check passes, so it never exceeds the size and the
  // unsigned subtraction can't wrap.
  bool Has(std::size_t n) {
    if (torn_ || bytes_.size() - at_ < n) torn_ = true;
    return !torn_;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool torn_ = false;
};

// Shares the kind byte with the save journal's record flag, which is 0 or 1.
constexpr char kRepublication = 2;

// When republication is set, the other fields keep their defaults.
struct Journal {
  bool hasRecord = false;
  std::optional<Republication> republication;
  int64_t oldSize = 0;
  std::string record;
  std::vector<JournalFile> files;
};

// Layout: magic, record flag, old database size, record, then path, old size and text for each
// file, and last the checksum of all before it.
std::string Encode(int64_t oldSize, const std::optional<NoteRecord>& record,
                   const std::vector<JournalFile>& files) {
  std::string out(kMagic, sizeof kMagic);
  out += record ? '\1' : '\0';
  PutNumber(out, static_cast<uint64_t>(oldSize), 8);
  if (record) {
    const NoteBytes bytes = StoredNoteBytes(*record);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } else {
    // Zeros hold the record's place, so the file list starts at the same offset either way.
    out.append(kNoteRecordSize, '\0');
  }
  for (const JournalFile& file : files) {
    PutNumber(out, file.path.size(), 4);
    out += file.path;
    // A negative old size, which marks a file replaced whole, survives the unsigned round trip.
    PutNumber(out, static_cast<uint64_t>(file.oldSize), 8);
    PutNumber(out, file.text.size(), 4);
    out += file.text;
  }
  PutNumber(out, Fnv1a(out), 8);
  return out;
}

std::string Encode(const Republication& republication) {
  std::string out(kMagic, sizeof kMagic);
  out += kRepublication;
  // The mode gets one byte, so only 0 to 255 come back unchanged.
  out += static_cast<char>(republication.mode);
  for (const std::string& path : republication.paths) {
    PutNumber(out, path.size(), 4);
    out += path;
  }
  PutNumber(out, Fnv1a(out), 8);
  return out;
}

std::optional<Journal> Decode(std::string_view bytes) {
  // The length test comes first because the checksum split below needs at least 8 bytes after the
  // magic.
  if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  JournalReader check(bytes.substr(body.size()));
  if (check.Number(8) != Fnv1a(body)) return std::nullopt;
  JournalReader in(body);
  Journal j;
  in.Bytes(sizeof kMagic);
  const uint64_t kind = in.Number(1);
  if (kind == kRepublication) {
    Republication r;
    r.mode = static_cast<int>(in.Number(1));
    while (!in.Torn() && in.At() < body.size()) r.paths.push_back(in.Text());
    if (in.Torn()) return std::nullopt;
    j.republication = std::move(r);
    return j;
  }
  j.hasRecord = kind == 1;
  j.oldSize = static_cast<int64_t>(in.Number(8));
  j.record = in.Bytes(kNoteRecordSize);
  // The Torn test also ends the loop: after a failed read the position no longer moves.
  while (!in.Torn() && in.At() < body.size()) {
    JournalFile file;
    file.path = in.Text();
    file.oldSize = static_cast<int64_t>(in.Number(8));
    file.text = in.Text();
    j.files.push_back(std::move(file));
  }
  if (in.Torn()) return std::nullopt;
  return j;
}

const plat::Dos& TheDos() { return plat::Pc().dos(); }

// The whole contents of a file at a Linux path, when its size is exactly size; none otherwise
// (a missing file included).
std::optional<std::string> ContentsOfSize(const std::string& path, int64_t size) {
  if (!TheDos().FileExists(path)) return std::nullopt;
  plat::DosFile file(TheDos(), path, plat::DosFile::Mode::kReadOnly);
  if (file.Size() != size) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  file.ReadExact(bytes.data(), bytes.size());
  return bytes;
}

// Returns -1 for a missing file, which can't match the expected size of an appended file.
int64_t SizeOf(const std::string& path) {
  if (!TheDos().FileExists(path)) return -1;
  plat::DosFile file(TheDos(), path, plat::DosFile::Mode::kReadOnly);
  return file.Size();
}

// True when the appended file ends with the text right after its old size.
bool EndsWithEntry(const JournalFile& f) {
  // The size must match exactly: an old size of 100 and a text of 20 bytes require 120.
  const int64_t size = SizeOf(f.path);
  if (size != f.oldSize + static_cast<int64_t>(f.text.size())) return false;
  plat::DosFile file(TheDos(), f.path, plat::DosFile::Mode::kReadOnly);
  std::string tail(f.text.size(), '\0');
  file.Seek(f.oldSize);
  file.ReadExact(tail.data(), tail.size());
  return tail == f.text;
}

// The file holds exactly what the save wrote into it.
void Finish(const JournalFile& f) {
  // A replaced file is rewritten only when it differs, so running the recovery twice does no harm.
  if (f.oldSize < 0) {
    if (ContentsOfSize(f.path, static_cast<int64_t>(f.text.size())) == f.text) return;
    plat::FileReplacement replacement(TheDos(), f.path);
    replacement.Write(f.text);
    replacement.Commit();
    replacement.Keep();
    return;
  }
  if (EndsWithEntry(f)) return;
  plat::DosFile file(TheDos(), f.path, plat::DosFile::Mode::kAppend);
  // Removes a partly written entry first: with an old size of 100 and 110 bytes present, the file
  // returns to 100 before the whole text is appended.
  if (file.Size() > f.oldSize) file.Truncate(f.oldSize);
  file.Write(f.text);
  file.Sync();
  file.Close();
}

// The save's entry, where it reached an appended file, is taken out again.
void PutBack(const JournalFile& f) {
  // Replaced files are left alone, since the journal doesn't hold their former contents.
  if (f.oldSize < 0 || !EndsWithEntry(f)) return;
  plat::DosFile file(TheDos(), f.path, plat::DosFile::Mode::kAppend);
  file.Truncate(f.oldSize);
  file.Sync();
  file.Close();
}

}  // namespace

std::string SaveJournalPath(const std::string& databasePath) { return databasePath + "-journal"; }

SaveJournal::SaveJournal(LockedNoteDatabase& database, const std::optional<NoteRecord>& record,
                         const std::vector<JournalFile>& files)
    : path_(SaveJournalPath(database.Path())) {
  // The current size is recorded as the old size, so the journal must be made before the record is
  // appended.
  Write(Encode(database.Size(), record, files));
}

SaveJournal::SaveJournal(LockedNoteDatabase& database, const Republication& republication)
    : path_(SaveJournalPath(database.Path())) {
  Write(Encode(republication));
}

void SaveJournal::Write(const std::string& bytes) {
  // Opened outside the try, so a failed open doesn't remove a journal that was already there.
  plat::DosFile file(TheDos(), path_, plat::DosFile::Mode::kCreateNew);
  try {
    file.Write(bytes);
    file.Sync();
    file.Close();
    // Syncing the directory makes the new name durable as well as the contents.
    plat::SyncDirectoryOf(TheDos().Resolve(path_), path_);
  } catch (const plat::RunError&) {
    TheDos().RemoveFile(path_);
    throw;
  }
}

void SaveJournal::Done() {
  // A journal left behind would be acted on by a later FinishUnfinishedSave, so failing to remove
  // it is an error.
  if (!TheDos().RemoveFile(path_)) throw plat::RunError(plat::kErrDiskWrite, path_);
  plat::SyncDirectoryOf(TheDos().Resolve(path_), path_);
}

// For callers that can't take an exception: a RunError becomes false, and the journal may then
// still exist.
bool SaveJournal::Drop() noexcept {
  try {
    Done();
    return true;
  } catch (const plat::RunError&) {
    return false;
  }
}

bool FinishUnfinishedSave(LockedNoteDatabase& database) {
  const std::string path = SaveJournalPath(database.Path());
  if (!TheDos().FileExists(path)) return false;
  std::string bytes;
  {
    plat::DosFile file(TheDos(), path, plat::DosFile::Mode::kReadOnly);
    const int64_t size = std::min(file.Size(), kMaxJournal);
    bytes.resize(static_cast<std::size_t>(size));
    // Shrinks the buffer to the bytes actually read, so the checksum isn't looked for in zero
    // padding.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
  }
  const std::optional<Journal> j = Decode(bytes);
  if (j && j->republication) {
    WriteBulletinsFrom(database, j->republication->paths, j->republication->mode);
    for (const std::string& file : j->republication->paths)
      plat::RemoveLeftovers(plat::ReplacedPath(TheDos(), file));
    plat::RemoveLeftovers(plat::ReplacedPath(TheDos(), database.Path()));
  } else if (j) {
    // An old size plus one record, with matching bytes, means the record got in, so the files are
    // finished. A size from the old one up to just short of that means it didn't, so the fragment
    // is cut and the entries are put back. Otherwise the database no longer fits the journal, and
    // only leftovers are removed.
    const int64_t size = database.Size();
    const int64_t stored = j->oldSize + kRecordSize;
    if (!j->hasRecord) {
      for (const JournalFile& f : j->files) Finish(f);
    } else if (size == stored && database.ReadAt(j->oldSize, kNoteRecordSize) == j->record) {
      for (const JournalFile& f : j->files) Finish(f);
    } else if (size >= j->oldSize && size < stored) {
      if (size > j->oldSize) {
        database.File().Truncate(j->oldSize);
        database.File().Sync();
      }
      for (const JournalFile& f : j->files) PutBack(f);
    }
    for (const JournalFile& f : j->files) plat::RemoveLeftovers(f.path);
  }
  // Comes after all the mending, so an error or crash above leaves the journal for another
  // attempt.
  if (!TheDos().RemoveFile(path)) throw plat::RunError(plat::kErrDiskWrite, path);
  plat::SyncDirectoryOf(TheDos().Resolve(path), path);
  return true;
}

void FinishUnfinishedSave(const std::string& databasePath) {
  // Checked first so that, with no journal waiting, the database is neither opened nor locked.
  if (!TheDos().FileExists(SaveJournalPath(databasePath))) return;
  // Mends under the lock; a database made only to be locked goes again.
  LockedNoteDatabase database(databasePath);
}

}  // namespace common
