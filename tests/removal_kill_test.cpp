// A note removal (build/brimset --remove-note) killed (SIGKILL) at every system call from the
// making of its journal to its exit, in SINGLE and in MULTI mode; then the next run of BrimSet.
// Whatever the removal had done, afterwards the database holds every note or every note but the
// one removed, byte for byte, both bulletins show what it holds (the last note in SINGLE mode,
// every note once and in order in MULTI mode), and no file of the removal is left; where the
// removal was killed before it changed anything, the bulletins are as they were.
//
// The calls are counted by strace, which starts BrimSet, and the kill is put in with its
// -e inject (a SIGKILL at the k-th call of a given system call). Skipped where strace is missing
// or cannot trace here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "formats/note_record.h"
#include "support/door_home.h"
#include "support/numbered_note.h"
#include "support/process_runner.h"

using formats::ConfigRecord;
using formats::NoteBytes;

namespace {

namespace fs = std::filesystem;

constexpr const char* kStrace = "/usr/bin/strace";
constexpr int kNotes = 3;  // the removal takes out the last, which changes both modes' bulletins

std::string StoredNotes(int count) {
  std::string db;
  for (int n = 0; n < count; ++n) {
    const NoteBytes bytes = NumberedNote(n).ToBytes();
    db.append(bytes.begin(), bytes.end());
  }
  return db;
}

// One BrimSet run in the home; with strace, which writes its trace to trace or kills at fault.
void RunBrimSet(const DoorHome& home, const std::string& arg, const std::string& trace = "",
                const std::string& fault = "") {
  ProcessOptions options;
  options.workDir = home.dir;  // where the door writes its bulletins
  options.env = {"QUVEL=" + home.dir, "RA="};
  if (trace.empty() && fault.empty()) {
    options.args = {arg};
    RunProcess(BuiltProgram("brimset"), options);
    return;
  }
  options.args = {"-qq", "-o", trace.empty() ? "/dev/null" : trace};
  if (!fault.empty()) options.args.insert(options.args.end(), {"-e", "inject=" + fault});
  options.args.insert(options.args.end(), {BuiltProgram("brimset"), arg});
  RunProcess(kStrace, options);
}

// The files a removal of its own leaves for a while: the journal, and the new or old contents of
// a file being replaced.
int Leftovers(const std::string& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename();
    n += name.find(".brimlet-") != std::string::npos || name.ends_with("-journal");
  }
  return n;
}

// Whether the bulletin shows exactly these notes' lines, each once and in order.
bool Shows(const std::string& bulletin, int first, int count) {
  std::size_t from = 0;
  for (int n = 0; n < kNotes; ++n) {
    const std::size_t at = bulletin.find(NoteLine(n) + "\r\n", from);
    const bool shown = n >= first && n < count;
    if (!shown) {
      if (bulletin.find(NoteLine(n)) != std::string::npos) return false;
      continue;
    }
    if (at == std::string::npos || bulletin.find(NoteLine(n) + "\r\n", at + 1) != std::string::npos)
      return false;
    from = at;
  }
  return true;
}

// A trace line's system call name, for the lines of calls (not signals or exits).
std::string CallName(const std::string& line) {
  if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) return "";
  const std::size_t paren = line.find('(');
  return paren == std::string::npos ? "" : line.substr(0, paren);
}

class RemovalKillTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!fs::exists(BuiltProgram("brimset"))) GTEST_SKIP() << "brimset is not built";
    if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  }

  // A home of kNotes notes whose bulletins BrimSet published: one note more, taken out.
  void MakeHome(const DoorHome& home) const {
    home.EditConfig([&](ConfigRecord& c) { c.BulletinMode = static_cast<uint8_t>(GetParam()); });
    std::ofstream(home.dir + "/BRIMLET.DAT", std::ios::binary) << StoredNotes(kNotes + 1);
    RunBrimSet(home, "--remove-note=" + std::to_string(kNotes));
  }
};

TEST_P(RemovalKillTest, ARemovalKilledAtAnyCallLeavesTheNextRunAgreeing) {
  const bool multi = GetParam() == 2;
  const std::string removal = "--remove-note=" + std::to_string(kNotes - 1);
  // The calls of a removal, as (name, k: the k-th call of that name), from the one that makes
  // its journal (before it, the removal has written nothing).
  std::vector<std::pair<std::string, int>> calls;
  {
    DoorHome plan;
    MakeHome(plan);
    const std::string trace = plan.dir + "/removal.trace";
    RunBrimSet(plan, removal, trace);
    std::ifstream in(trace);
    std::map<std::string, int> seen;
    bool started = false;
    for (std::string l; std::getline(in, l);) {
      const std::string name = CallName(l);
      if (name.empty()) continue;
      const int nth = ++seen[name];
      started = started || (l.find("BRIMLET.DAT-journal") != std::string::npos &&
                            l.find("O_CREAT") != std::string::npos);
      if (started && name != "exit_group") calls.push_back({name, nth});
    }
    ASSERT_EQ(plan.Read("BRIMLET.DAT"), StoredNotes(kNotes - 1)) << "the plan's removal";
  }
  if (calls.empty()) GTEST_SKIP() << "strace cannot trace BrimSet here";

  // One killed removal and the next run; what the killed one left: 0 nothing changed, 1 the old
  // database and a journal, 2 the new database and a journal, 3 the removal whole.
  const auto killedAt = [&](const std::string& fault) {
    SCOPED_TRACE(fault);
    DoorHome home;
    MakeHome(home);
    const std::string ansi = home.Read("NEWS.ans"), plain = home.Read("NEWS.asc");
    RunBrimSet(home, removal, "", fault);
    const bool journal = fs::exists(home.dir + "/BRIMLET.DAT-journal");
    const bool replaced = home.Read("BRIMLET.DAT") == StoredNotes(kNotes - 1);
    RunBrimSet(home, "--list-notes");  // the next holder of the lock

    const std::string db = home.Read("BRIMLET.DAT");
    const bool removed = db == StoredNotes(kNotes - 1);
    EXPECT_TRUE(removed || db == StoredNotes(kNotes)) << db.size();
    const int count = removed ? kNotes - 1 : kNotes;
    const int first = multi ? 0 : count - 1;
    EXPECT_TRUE(Shows(home.Read("NEWS.ans"), first, count)) << home.Read("NEWS.ans");
    EXPECT_TRUE(Shows(home.Read("NEWS.asc"), first, count)) << home.Read("NEWS.asc");
    EXPECT_EQ(Leftovers(home.dir), 0);
    if (!journal && !replaced) {
      EXPECT_EQ(home.Read("NEWS.ans"), ansi) << "nothing to mend: the bulletins stay as they were";
      EXPECT_EQ(home.Read("NEWS.asc"), plain);
    }
    return journal ? 1 + replaced : 3 * replaced;
  };
  std::set<int> left;
  const std::size_t parallel = std::max<std::size_t>(4, std::thread::hardware_concurrency());
  for (std::size_t at = 0; at < calls.size(); at += parallel) {
    std::vector<std::future<int>> runs;
    for (std::size_t i = at; i < std::min(calls.size(), at + parallel); ++i)
      runs.push_back(
          std::async(std::launch::async, killedAt,
                     calls[i].first + ":signal=SIGKILL:when=" + std::to_string(calls[i].second)));
    for (auto& run : runs) left.insert(run.get());
  }
  EXPECT_EQ(left, (std::set<int>{0, 1, 2, 3})) << "the kills reach every step of the removal";
}

INSTANTIATE_TEST_SUITE_P(BothModes, RemovalKillTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return param.param == 1 ? std::string("Single") : std::string("Multi");
                         });

}  // namespace
