// The note store against a door cut short at every system call of a save: the door is killed
// (SIGKILL), or the call fails with EIO, at the n-th call from the last key before the save to
// the door's exit, in SINGLE and in MULTI mode; then the next door run starts. Whatever the
// door had done, afterwards the database holds whole notes, both bulletins show what it holds
// (the last note in SINGLE mode, every note once and in order in MULTI mode), and no file of the
// save is left beside them.
//
// The calls are counted by strace, attached to the door while it waits for that last key, and the
// fault is put in with its -e inject (a SIGKILL or an EIO at the k-th call of a given system
// call). CI runs a sample of the calls; BRIM_SAVE_MATRIX=full runs every call and prints the
// table of rows. Skipped where strace is missing or may not attach to the door.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/config_record.h"
#include "formats/note_record.h"
#include "support/call_script.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/process_runner.h"
#include "support/tcp_caller.h"
#include "support/temp_dir.h"

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::DefaultConfigRecord;
using formats::kNoteRecordSize;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

namespace fs = std::filesystem;

constexpr const char* kStrace = "/usr/bin/strace";

struct Fault {
  std::string syscall;  // empty: none, the plan's run
  int nth = 0;          // its k-th call since strace attached
  // How the call is cut short: the door killed, the call failing with EIO, or a SIGTERM, which
  // may end the door but must leave no file of the save behind.
  std::string how = "signal=SIGKILL";
};

// One door run, from its start to its end, in dir: the caller writes a note with the line given
// and saves it, then quits at the menu. With a fault, strace puts it in; with trace set, strace
// writes every call after the attach there.
struct SaveRun {
  bool attached = false;  // strace got hold of the door
  bool saved = false;     // the caller was told "Message Saved!"
};

// One call of the door in dir, its caller on a TCP link, in steps: to the last key before the
// save, strace attached there (with a fault to put in, or a trace to write), the last key, and
// the rest of the call.
class DoorCall {
 public:
  explicit DoorCall(const std::string& dir)
      : dir_(dir),
        door_(BuiltProgram("brimlet"), dir,
              {"/D:" + dir, "--home=" + dir, "--no-pauses", caller_.LinkSpec()}, {}) {
    pid_ = fork();
    if (pid_ == 0) {
      door_.Exec([] {
        // The door's own lines (its start-up, a run-time error) are no part of the test's
        // output.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
      });
    }
  }
  ~DoorCall() {
    caller_.HangUp();
    int status = 0;
    if (!ReapWithin(pid_, 20000, status)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    if (tracer_ > 0 && !ReapWithin(tracer_, 10000, status)) {
      kill(tracer_, SIGKILL);
      waitpid(tracer_, &status, 0);
    }
  }
  DoorCall(const DoorCall&) = delete;
  DoorCall& operator=(const DoorCall&) = delete;

  pid_t Pid() const { return pid_; }
  TcpCaller& Caller() { return caller_; }

  // The caller writes a note of this line and answers up to the alias question.
  bool ToTheLastKey(const std::string& line) {
    TcpCaller& c = caller_;
    return Walk(c, NoteUpToTheAlias(line)).empty();
  }

  // strace attached to the door, its calls counted from now; true once it holds the door.
  bool Attach(const Fault* fault, const std::string& trace) {
    std::vector<std::string> args = {"-qq", "-s", "256", "-p", std::to_string(pid_)};
    args.insert(args.end(), {"-o", trace.empty() ? "/dev/null" : trace});
    if (fault && !fault->syscall.empty())
      args.insert(args.end(), {"-e", "inject=" + fault->syscall + ":" + fault->how +
                                         ":when=" + std::to_string(fault->nth)});
    const std::string log = dir_ + "/../strace." + std::to_string(pid_);
    ProgramLaunch strace(kStrace, "", args, {});
    tracer_ = fork();
    if (tracer_ == 0) {
      strace.Exec([&] {
        FILE* err = freopen(log.c_str(), "w", stderr);
        (void)err;
      });
    }
    // -qq keeps "attached" quiet: the attach is seen in the door's status instead.
    for (int waited = 0; waited < 5000; waited += 10) {
      if (Status("TracerPid:") != "0" && !Status("TracerPid:").empty()) return true;
      usleep(10000);
    }
    return false;
  }

  // A field of the door's /proc status, such as "State:".
  std::string Status(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string l; std::getline(status, l);)
      if (l.rfind(field, 0) == 0) {
        const std::size_t at = l.find_first_not_of(" \t", field.size());
        return at == std::string::npos ? "" : l.substr(at);
      }
    return "";
  }

  // The last key, then the rest of the call: Enter at the save's warning, Quit at the menu.
  // True when the caller was told "Message Saved!".
  bool Finish() {
    caller_.Send("n");
    bool saved = false;
    switch (caller_.WaitForAny({"Message Saved!", "Press ENTER To Exit"}, 40000)) {
      case 0:
        saved = true;
        if (caller_.WaitFor("Make A Selection", 15000)) caller_.Send("q");
        break;
      case 1: caller_.Send("\r"); break;
      default: break;  // the door is gone
    }
    caller_.WaitForEnd(15000);
    return saved;
  }

 private:
  std::string dir_;
  TcpCaller caller_;
  ProgramLaunch door_;
  pid_t pid_ = -1;
  pid_t tracer_ = -1;
};

SaveRun RunSave(const std::string& dir, const std::string& line, const Fault* fault,
                const std::string& trace) {
  SaveRun result;
  DoorCall call(dir);
  if (!call.ToTheLastKey(line)) return result;
  result.attached = !(fault || !trace.empty()) || call.Attach(fault, trace);
  if (result.attached) result.saved = call.Finish();
  return result;
}

std::vector<NoteRecord> Records(const std::string& dir, bool* whole) {
  const std::string bytes = FileBytes(dir + "/BRIMLET.DAT");
  *whole = bytes.size() % kNoteRecordSize == 0;
  std::vector<NoteRecord> notes;
  for (std::size_t at = 0; at + kNoteRecordSize <= bytes.size(); at += kNoteRecordSize) {
    NoteBytes raw;
    std::copy_n(bytes.begin() + static_cast<long>(at), kNoteRecordSize, raw.begin());
    notes.push_back(NoteRecord::FromBytes(raw));
  }
  return notes;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

// The files a save of its own leaves for a while: its journal, and the new or old contents of a
// bulletin being replaced.
std::vector<std::string> Leftovers(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename();
    if (name.find(".brimlet-") != std::string::npos || name.ends_with("-journal"))
      names.push_back(name);
  }
  return names;
}

// What the files say: the note lines of the database, and whether both bulletins show them.
struct FilesState {
  bool wholeRecords = false;
  int notes = 0;
  bool agree = false;
  int leftovers = 0;
  std::string Text() const {
    std::ostringstream out;
    out << notes << (wholeRecords ? "" : "+part") << " notes, bulletins "
        << (agree ? "agree" : "DISAGREE") << ", " << leftovers << " leftover";
    return out.str();
  }
};

FilesState Look(const std::string& dir, bool multi) {
  FilesState s;
  const std::vector<NoteRecord> notes = Records(dir, &s.wholeRecords);
  s.notes = static_cast<int>(notes.size());
  s.leftovers = static_cast<int>(Leftovers(dir).size());
  s.agree = true;
  for (const char* name : {"NEWS.ans", "NEWS.asc"}) {
    const std::string text = FileBytes(dir + "/" + name);
    const std::vector<NoteRecord> shown =
        multi ? notes : std::vector<NoteRecord>(notes.end() - (notes.empty() ? 0 : 1), notes.end());
    if (Count(text, " Brimlet v0.60 ") != static_cast<int>(shown.size())) s.agree = false;
    std::size_t at = 0;
    for (const NoteRecord& n : shown) {
      at = text.find(" " + n.NoteLines[0] + "\r\n", at);
      if (at == std::string::npos) {
        s.agree = false;
        break;
      }
    }
  }
  return s;
}

// A trace line's system call name, for the lines of calls (not signals or exits).
std::string CallName(const std::string& line) {
  if (line.empty() || !std::isalpha(static_cast<unsigned char>(line[0]))) return "";
  const std::size_t paren = line.find('(');
  return paren == std::string::npos ? "" : line.substr(0, paren);
}

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(BuiltProgram("brimlet"))) GTEST_SKIP() << "brimlet is not built";
    if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "strace is not installed";
  }

  // A home with the configuration, the drop file and two notes saved the usual way.
  std::string MakeBase(int mode) {
    const std::string dir = tmp_.Path() + "/base" + std::to_string(mode);
    fs::create_directories(dir);
    ConfigRecord config = DefaultConfigRecord("Brimlet", "0.60", "Brimlet developers");
    config.BulletinFile = "NEWS";
    config.BulletinMode = static_cast<uint8_t>(mode);
    const ConfigBytes b = config.ToBytes();
    std::ofstream(dir + "/Brimlet.Cfg", std::ios::binary) << std::string(b.begin(), b.end());
    fs::copy_file(
        std::string(BRIM_SOURCE_DIR) + "/tests/data/dropfiles/synchronet/remote/DORINFO1.DEF",
        dir + "/DORINFO1.DEF");
    if (!RunSave(dir, "the first note", nullptr, "").saved) ADD_FAILURE() << "no first note";
    return dir;
  }

  std::string Copy(const std::string& base, const std::string& name) {
    const std::string dir = tmp_.Path() + "/" + name;
    fs::create_directories(dir);
    fs::copy(base, dir, fs::copy_options::recursive);
    return dir;
  }

  // The calls of a save, as (name, k-th call of that name since the attach), from the one that
  // sends "Saving Message..." to the door's exit.
  std::vector<Fault> Plan(const std::string& base, int mode) {
    const std::string dir = Copy(base, "plan" + std::to_string(mode));
    const std::string trace = tmp_.Path() + "/plan" + std::to_string(mode) + ".trace";
    if (!RunSave(dir, "the killed note", nullptr, trace).attached) return {};
    std::ifstream in(trace);
    std::map<std::string, int> seen;
    std::vector<Fault> calls;
    bool started = false;
    for (std::string l; std::getline(in, l);) {
      const std::string name = CallName(l);
      if (name.empty()) continue;
      const int nth = ++seen[name];
      // The prompt goes out with its capitals coloured: "S" ... "aving".
      if (!started && l.find("aving ") != std::string::npos) started = true;
      if (started && name != "exit_group" && name != "restart_syscall")
        calls.push_back({name, nth, "signal=SIGKILL"});
    }
    return calls;
  }

  TempDir tmp_{"brim_save_kill."};
};

TEST_F(SaveKillTest, EveryCallOfASaveCutShortIsMendedByTheNextRun) {
  const bool full =
      std::getenv("BRIM_SAVE_MATRIX") && std::string(std::getenv("BRIM_SAVE_MATRIX")) == "full";
  std::ostringstream table;
  for (const int mode : {1, 2}) {
    const bool multi = mode == 2;
    const std::string base = MakeBase(mode);
    const std::vector<Fault> calls = Plan(base, mode);
    if (calls.empty())
      GTEST_SKIP()
          << "strace cannot attach to the door here: "
          << FileBytes(tmp_.Path() + "/plan" + std::to_string(mode) + ".trace").substr(0, 3000);
    // A sample for CI: calls spread over the whole save; every call for the full matrix.
    std::vector<Fault> rows;
    const std::size_t step = full ? 1 : std::max<std::size_t>(1, calls.size() / 3);
    const struct {
      const char* how;
      std::size_t first, every;  // of the sample
    } kinds[] = {{"signal=SIGKILL", 0, step},
                 {"error=EIO", step / 2, 2 * step},
                 {"signal=SIGTERM", step / 3, 2 * step}};
    for (const auto& kind : kinds)
      for (std::size_t i = full ? 0 : kind.first; i < calls.size(); i += full ? 1 : kind.every) {
        Fault f = calls[i];
        f.how = kind.how;
        rows.push_back(f);
      }
    std::vector<std::future<std::string>> done;
    const unsigned parallel = std::max(4u, std::thread::hardware_concurrency());
    std::size_t next = 0;
    const auto start = [&](std::size_t r) {
      return std::async(std::launch::async, [&, r] {
        const Fault& f = rows[r];
        const std::string dir = Copy(base, "m" + std::to_string(mode) + "r" + std::to_string(r));
        const SaveRun run = RunSave(dir, "the killed note", &f, "");
        const FilesState before = Look(dir, multi);
        const bool journal = fs::exists(dir + "/BRIMLET.DAT-journal");
        // The next door run: its start-up, and its own save under the lock, mend what was left.
        const bool nextSaved = RunSave(dir, "the next note", nullptr, "").saved;
        const FilesState after = Look(dir, multi);
        std::ostringstream row;
        const bool term = f.how == "signal=SIGTERM";
        row << (multi ? "MULTI " : "SINGLE") << " | " << f.how.substr(f.how.find('=') + 1) << " | #"
            << r << " " << f.syscall << ":" << f.nth << " | told "
            << (run.saved ? "saved" : "not saved") << " | found: " << before.Text()
            << (journal ? ", journal" : "") << " | left: " << after.Text();
        const bool good = run.attached && nextSaved && after.wholeRecords && after.agree &&
                          after.leftovers == 0 && (after.notes == 2 || after.notes == 3) &&
                          (!run.saved || after.notes == 3) &&
                          (!term || (before.agree && before.leftovers == 0 && !journal));
        return std::string(good ? "ok   " : "FAIL ") + row.str();
      });
    };
    while (next < rows.size() && done.size() < parallel) done.push_back(start(next++));
    std::vector<std::string> lines;
    while (!done.empty()) {
      lines.push_back(done.front().get());
      done.erase(done.begin());
      if (next < rows.size()) done.push_back(start(next++));
    }
    for (const std::string& l : lines) {
      table << l << "\n";
      EXPECT_EQ(l.rfind("ok", 0), 0u) << l;
    }
  }
  if (full) std::cout << table.str();
}

// A door stopped (SIGSTOP) in the middle of its save, holding the database's lock, hangs no other
// node: a caller who saves meanwhile and hangs up while that save waits ends the door within its
// usual pause, with no note stored; once the stopped door goes on, its save is whole.
TEST_F(SaveKillTest, ADoorStoppedInItsSaveHangsNoOtherNode) {
  const std::string dir = MakeBase(2);
  DoorCall waiting(dir);
  ASSERT_TRUE(waiting.ToTheLastKey("the note that waits"));
  DoorCall stopped(dir);
  ASSERT_TRUE(stopped.ToTheLastKey("the stopped note"));
  // Stopped at its first sync: the journal's, under the lock.
  const Fault stop{"fsync", 1, "signal=SIGSTOP"};
  if (!stopped.Attach(&stop, "")) GTEST_SKIP() << "strace cannot attach to the door here";
  std::future<bool> stoppedSaved = std::async(std::launch::async, [&] { return stopped.Finish(); });
  bool isStopped = false;
  for (int waited = 0; waited < 5000 && !isStopped; waited += 10) {
    isStopped =
        stopped.Status("State:").rfind("t", 0) == 0 || stopped.Status("State:").rfind("T", 0) == 0;
    if (!isStopped) usleep(10000);
  }
  ASSERT_TRUE(isStopped) << stopped.Status("State:");

  waiting.Caller().Send("n");
  ASSERT_TRUE(waiting.Caller().WaitFor("aving"));
  usleep(300000);  // past the prompt's 300 ms: the save waits at the lock now
  waiting.Caller().HangUp();
  const auto hungUp = std::chrono::steady_clock::now();
  int status = 0;
  ASSERT_TRUE(ReapWithin(waiting.Pid(), 10000, status));
  EXPECT_LT(std::chrono::steady_clock::now() - hungUp, std::chrono::seconds(3));

  kill(stopped.Pid(), SIGCONT);
  EXPECT_TRUE(stoppedSaved.get());
  const FilesState files = Look(dir, true);
  EXPECT_EQ(files.notes, 2) << files.Text();
  EXPECT_TRUE(files.agree) << files.Text();
  EXPECT_EQ(files.leftovers, 0);
  EXPECT_EQ(FileBytes(dir + "/NEWS.asc").find("the note that waits"), std::string::npos);
}

}  // namespace
