// Sixteen nodes of a board run the door at once on one home directory, each caller saving a
// note while the others do, with the bulletins in MULTI mode: every record, every bulletin entry
// and every log line comes out whole.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "formats/note_record.h"
#include "support/door_session.h"

using formats::ConfigRecord;
using formats::kNoteRecordSize;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

constexpr int kNodes = 16;

std::string NodeName(int node) { return std::string(1, static_cast<char>('A' + node)); }
std::string NoteLine(int node) { return "note from node " + std::to_string(node + 1); }

struct Node {
  DoorProcess door;
  std::unique_ptr<CallerChannel> caller;
  bool saved = false;
  int exitCode = -1;
};

// What the caller of one node does: past the title, E, one line, save, no alias, quit.
bool SaveANote(Node& n, int node, std::string* where) {
  CallerChannel& c = *n.caller;
  auto step = [&](const std::string& text, const std::string& keys) {
    if (!c.WaitFor(text, kPatienceMs)) {
      *where = "waiting for \"" + text + "\"";
      return false;
    }
    c.Send(keys);
    return true;
  };
  return step("To Continue: ", "\r") && step("Make A Selection: ", "e") &&
         step("[01]->", NoteLine(node) + "\r\r") && step("Save (Y/n) Or (E)dit Line:", "y") &&
         step("pick an alias? (y/N) :", "n") && step("Make A Selection: ", "q") &&
         step("Thank You For Using", "");
}

TEST(Nodes, SixteenDoorsSaveNotesAtOnceAndNothingTears) {
  DoorHome home;
  home.EditConfig([](ConfigRecord& config) { config.BulletinMode = 2; });
  std::array<Node, kNodes> nodes;
  std::vector<int> keep;
  // Every door is started before any thread runs: a child between fork and exec must not
  // meet another thread's locks.
  for (int i = 0; i < kNodes; ++i) {
    int toDoor[2], fromDoor[2];
    ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
    DoorStart start;
    start.link = "stdio";
    start.fds = {{0, toDoor[0]}, {1, fromDoor[1]}};
    start.drop = home.NodeDrop(i + 1, "CALLER", NodeName(i), "10");
    ASSERT_TRUE(nodes[i].door.Start(home, start));
    close(toDoor[0]);
    close(fromDoor[1]);
    nodes[i].caller = std::make_unique<CallerChannel>(fromDoor[0], toDoor[1]);
    keep.push_back(fromDoor[0]);
    keep.push_back(toDoor[1]);
  }
  std::array<std::string, kNodes> where;
  std::vector<std::thread> callers;
  for (int i = 0; i < kNodes; ++i)
    callers.emplace_back([&, i] { nodes[i].saved = SaveANote(nodes[i], i, &where[i]); });
  for (std::thread& t : callers) t.join();
  for (int i = 0; i < kNodes; ++i) {
    EXPECT_TRUE(nodes[i].saved) << "node " << i + 1 << ", " << where[i] << ":\n"
                                << nodes[i].caller->Plain() << nodes[i].door.Err();
    // A node that got stuck is not waited for long: the others still tell their story.
    EXPECT_EQ(nodes[i].door.Wait(nodes[i].saved ? kPatienceMs : 1000), 0)
        << "node " << i + 1 << nodes[i].door.Err();
  }
  for (int fd : keep) close(fd);

  // The database: one whole record per node, each note with its own author.
  std::string db = home.Read("BRIMLET.DAT");
  ASSERT_EQ(db.size(), kNoteRecordSize * kNodes);
  std::set<int> seen;
  for (int r = 0; r < kNodes; ++r) {
    NoteBytes bytes;
    std::copy_n(db.begin() + r * kNoteRecordSize, kNoteRecordSize, bytes.begin());
    NoteRecord note = NoteRecord::FromBytes(bytes);
    ASSERT_EQ(note.LineCount, 1);
    int node = -1;
    for (int i = 0; i < kNodes; ++i)
      if (note.NoteLines[0] == NoteLine(i)) node = i;
    ASSERT_GE(node, 0) << note.NoteLines[0];
    EXPECT_EQ(note.AuthorName, "Caller " + NodeName(node));  // names are shown capitalised
    seen.insert(node);
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kNodes));

  // Both bulletins: every note's line once, whole.
  for (const char* name : {"NEWS.asc", "NEWS.ans"}) {
    std::string bulletin = home.Read(name);
    for (int i = 0; i < kNodes; ++i) {
      std::size_t at = bulletin.find(NoteLine(i) + "\r\n");
      EXPECT_NE(at, std::string::npos) << name << ": " << NoteLine(i);
      EXPECT_EQ(bulletin.find(NoteLine(i) + "\r\n", at + 1), std::string::npos) << name;
    }
  }

  // The log: every line a rule or a stamped line of its own, and each caller's save there.
  std::string log = home.Log();
  std::istringstream lines(log);
  std::string line;
  int entered = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\r') << line;
    bool rule = line.find_first_not_of(std::string("\xC4\xCD\r", 3)) == std::string::npos;
    bool stamped = line.size() > 19 && line.compare(5, 4, " <> ") == 0 && line[17] == ':';
    bool head = line.find(" Logfile created on ") != std::string::npos;
    EXPECT_TRUE(rule || stamped || head) << line;
    if (line.find(" entered a note") != std::string::npos) ++entered;
  }
  EXPECT_EQ(entered, kNodes);
}

}  // namespace
