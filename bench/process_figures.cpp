#include "process_figures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench_home.h"
#include "door_process.h"
#include "formats/note_record.h"

namespace bench {

namespace {

const std::string kTitlePrompt = "To Continue: ";
const std::string kMenuPrompt = "Make A Selection: ";
const std::string kNotePrompt = "to continue: ";
const std::string kHangUpPrompt = "(Y/N) : ";
const std::string kLinePrompt = "]-> ";
const std::string kSavePrompt = "Save (Y/n) Or (E)dit Line: ";
// The fixed waits of one save: 300 ms after "Saving Message..." and 500 ms after
// "Message Saved!".
constexpr double kSaveWaitsS = 0.8;

// The door built beside the benchmarks, or another build of it named in BRIM_BENCH_DOOR (to set
// two builds side by side).
std::string DoorProgram() {
  const char* other = std::getenv("BRIM_BENCH_DOOR");
  return other && *other ? other : std::string(BRIM_BUILD_DIR) + "/brimlet";
}

bool DoorBuilt() {
  struct stat st {};
  return stat(DoorProgram().c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
}

double Ms(int64_t ns) { return static_cast<double>(ns) / 1e6; }
double Us(int64_t ns) { return static_cast<double>(ns) / 1e3; }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// One caller's session with a door of its own home directory.
struct Session {
  std::unique_ptr<BenchHome> home;
  std::unique_ptr<DoorProcess> door;
  bool ok = true;
  std::string failure;

  Session(LinkMode mode, int64_t notes, const std::string& tag, bool countWrites = true) {
    home = std::make_unique<BenchHome>(tag);
    home->WriteConfig();
    home->WriteDorinfo();
    if (notes > 0) home->WriteDatabase(notes);
    door = std::make_unique<DoorProcess>(DoorProgram(), home->Dir(), home->DropDir(), mode,
                                         home->Path("door-stderr.txt"), countWrites);
  }

  // Waits for the text after `from`; a failure is kept for the table.
  bool Expect(const std::string& text, std::size_t from, int timeoutMs = 10000) {
    if (!ok) return false;
    if (door->WaitFor(text, from, timeoutMs)) return true;
    ok = false;
    failure = "never showed \"" + text + "\"";
    return false;
  }
  bool ToTitle() { return Expect(kTitlePrompt, 0, 20000); }
  bool ToMenu() {
    if (!ToTitle()) return false;
    std::size_t from = door->Mark();
    door->Send("\r");
    return Expect(kMenuPrompt, from);
  }
  void End() {
    if (door) door->Finish(5000);
  }
};

void Unavailable(Report& report, const std::string& group, const std::string& name,
                 const std::string& why) {
  report.Add({group, name + " (not measured: " + why + ")", 0, "", "", "", std::nullopt});
}

// ---- idle ----

enum class IdlePlace { kMenu, kEditor, kYesNo };

std::string PlaceName(IdlePlace p) {
  return p == IdlePlace::kMenu ? "menu" : p == IdlePlace::kEditor ? "editor" : "yes/no prompt";
}

// A process that does nothing but wake once a second for the same time: what waking alone
// costs on this machine, beside the door's figures.
pid_t StartWaker() {
  pid_t pid = fork();
  if (pid == 0) {
    for (;;) poll(nullptr, 0, 1000);
  }
  return pid;
}

int64_t ProcessCpuNs(pid_t pid) {
  clockid_t clock;
  timespec ts{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0) return -1;
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void MeasureIdle(Report& report, int seconds) {
  struct Idler {
    IdlePlace place;
    LinkMode mode;
    std::unique_ptr<Session> session;
    int64_t cpuStart = 0;
    std::size_t bytesStart = 0;
    WriteCounts writesStart;
  };
  std::vector<Idler> idlers;
  for (LinkMode mode : {LinkMode::kStdio, LinkMode::kSocket})
    for (IdlePlace place : {IdlePlace::kMenu, IdlePlace::kEditor, IdlePlace::kYesNo})
      idlers.push_back({place, mode, std::make_unique<Session>(mode, 1, "idle"), 0, 0, {}});

  for (Idler& idler : idlers) {
    Session& s = *idler.session;
    if (!s.ToMenu()) continue;
    std::size_t from = s.door->Mark();
    if (idler.place == IdlePlace::kEditor) {
      s.door->Send("E");
      s.Expect(kLinePrompt, from, 3000);
    } else if (idler.place == IdlePlace::kYesNo) {
      s.door->Send("L");
      s.Expect(kHangUpPrompt, from, 3000);
    }
    s.door->WaitQuiet(300);
  }
  pid_t waker = StartWaker();
  int64_t wakerStart = ProcessCpuNs(waker);
  for (Idler& idler : idlers) {
    idler.cpuStart = idler.session->door->CpuNs();
    idler.bytesStart = idler.session->door->Received().size();
    idler.writesStart = idler.session->door->Counts();
  }
  // The doors wait; whatever they send meanwhile is read and counted.
  int64_t end = NowNs() + int64_t{seconds} * 1000000000;
  while (NowNs() < end) {
    for (Idler& idler : idlers)
      if (idler.session->ok) idler.session->door->ReadSome(0);
    usleep(100000);
  }
  double wakerMs = Ms(ProcessCpuNs(waker) - wakerStart);
  kill(waker, SIGKILL);
  waitpid(waker, nullptr, 0);
  for (Idler& idler : idlers) {
    Session& s = *idler.session;
    std::string name = "CPU waiting " + std::to_string(seconds) + " s at the " +
                       PlaceName(idler.place) + ", " + LinkModeName(idler.mode);
    if (!s.ok) {
      Unavailable(report, "idle", name, s.failure);
    } else {
      double ms = Ms(s.door->CpuNs() - idler.cpuStart);
      WriteCounts w = s.door->Counts();
      std::string ref = "0 = blocked in poll(); waking 1/s: " + FormatValue(wakerMs) + " ms; " +
                        std::to_string(w.calls - idler.writesStart.calls) + " writes, " +
                        std::to_string(w.bytes - idler.writesStart.bytes) + " bytes meanwhile";
      report.Add({"idle", name, ms, "ms", ref, "< 20 ms", ms < 20.0});
    }
    s.End();
  }
}

// ---- output ----

void AddScreen(Report& report, const std::string& screen, LinkMode mode, WriteCounts before,
               WriteCounts after, const std::string& bytes) {
  uint64_t calls = after.calls - before.calls;
  std::size_t painted = PaintedCharacters(bytes);
  report.Add({"output", "write calls for the " + screen + ", " + LinkModeName(mode),
              static_cast<double>(calls), "calls",
              std::to_string(after.bytes - before.bytes) + " bytes, " + std::to_string(painted) +
                  " characters = " + std::to_string(painted) + " calls one per character",
              "<= 2 calls", calls <= 2});
}

void MeasureOutput(Report& report) {
  for (LinkMode mode : {LinkMode::kStdio, LinkMode::kSocket}) {
    Session s(mode, 1, "output");
    std::string screens[] = {"title screen", "menu", "15-line note display"};
    if (!s.ToTitle()) {
      for (const std::string& screen : screens)
        Unavailable(report, "output", screen + ", " + LinkModeName(mode), s.failure);
      continue;
    }
    s.door->WaitQuiet(300);
    AddScreen(report, screens[0], mode, {}, s.door->Counts(), s.door->Received());

    std::size_t from = s.door->Mark();
    WriteCounts before = s.door->Counts();
    s.door->Send("\r");
    if (s.Expect(kMenuPrompt, from)) {
      s.door->WaitQuiet(300);
      AddScreen(report, screens[1], mode, before, s.door->Counts(),
                s.door->Received().substr(from));
    }
    from = s.door->Mark();
    before = s.door->Counts();
    s.door->Send("R");
    if (s.Expect(kNotePrompt, from)) {
      s.door->WaitQuiet(300);
      AddScreen(report, screens[2], mode, before, s.door->Counts(),
                s.door->Received().substr(from));
    }
    if (!s.ok) Unavailable(report, "output", "screens, " + LinkModeName(mode), s.failure);
    s.End();
  }
}

// ---- echo ----

// A plain echo server in a process of its own on a loopback connection: the reference round
// trip. Returns the round-trip times in microseconds, and the server's CPU time per key.
std::vector<double> PlainEchoRoundTrips(int count, double* cpuPerKeyUs) {
  int fds[2];
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(listener, 1);
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  fds[0] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  connect(fds[0], reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  fds[1] = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
  int one = 1;
  setsockopt(fds[0], IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    char buf[256];
    for (;;) {
      ssize_t n = read(fds[1], buf, sizeof buf);
      if (n <= 0) _exit(0);
      if (write(fds[1], buf, static_cast<size_t>(n)) != n) _exit(0);
    }
  }
  close(fds[1]);
  std::vector<double> times;
  int64_t cpuStart = ProcessCpuNs(pid);
  for (int i = 0; i < count; ++i) {
    char c = 'a';
    int64_t start = NowNs();
    if (write(fds[0], &c, 1) != 1 || read(fds[0], &c, 1) != 1) break;
    times.push_back(Us(NowNs() - start));
    usleep(2000);  // the same pace as the door's keystrokes
  }
  *cpuPerKeyUs = Us(ProcessCpuNs(pid) - cpuStart) / count;
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return times;
}

// Keystroke to complete echo in the door's note editor: a letter (echoed as itself) and a
// Backspace (echoed as BS, blank, BS) in turn, so that the line never fills.
std::optional<std::vector<double>> DoorEchoTimes(int count, std::string* failure,
                                                 double* cpuPerKeyUs) {
  Session s(LinkMode::kSocket, 1, "echo");
  if (!s.ToMenu()) {
    *failure = s.failure;
    s.End();
    return std::nullopt;
  }
  std::size_t from = s.door->Mark();
  s.door->Send("E");
  if (!s.Expect(kLinePrompt, from, 3000)) {
    *failure = s.failure;
    s.End();
    return std::nullopt;
  }
  s.door->WaitQuiet(300);
  std::vector<double> times;
  int64_t cpuStart = s.door->CpuNs();
  for (int i = 0; i < count; ++i) {
    bool letter = i % 2 == 0;
    std::string key = letter ? "a" : "\b";
    std::string echo = letter ? "a" : "\b \b";
    from = s.door->Mark();
    int64_t start = NowNs();
    s.door->Send(key);
    if (!s.door->WaitFor(echo, from, 2000)) {
      *failure = "no echo of a keystroke";
      s.End();
      return std::nullopt;
    }
    times.push_back(Us(NowNs() - start));
    // The keystrokes come at a typist's pace, not all at once.
    usleep(2000);
  }
  *cpuPerKeyUs = Us(s.door->CpuNs() - cpuStart) / count;
  s.End();
  return times;
}

void MeasureEcho(Report& report) {
  constexpr int kKeys = 1000;
  double plainCpuUs = 0;
  std::vector<double> plain = PlainEchoRoundTrips(kKeys, &plainCpuUs);
  double plainMedian = Median(plain), plainP99 = Percentile(plain, 99);
  std::string failure;
  double cpuPerKeyUs = 0;
  std::optional<std::vector<double>> door = DoorEchoTimes(kKeys, &failure, &cpuPerKeyUs);
  std::string ref = "plain echo server: median " + FormatValue(plainMedian) + " us, p99 " +
                    FormatValue(plainP99) + " us";
  if (!door) {
    Unavailable(report, "echo", "keystroke to echo in the editor", failure);
    report.Add({"echo", "plain loopback echo, median", plainMedian, "us", "", "", std::nullopt});
    report.Add({"echo", "plain loopback echo, p99", plainP99, "us", "", "", std::nullopt});
    return;
  }
  double median = Median(*door), p99 = Percentile(*door, 99);
  report.Add({"echo", "keystroke to echo in the editor, socket, median", median, "us", ref,
              "< 3 x plain", median < 3 * plainMedian});
  report.Add({"echo", "keystroke to echo in the editor, socket, p99", p99, "us", ref,
              "< 1000 us and < 3 x plain", p99 < 1000 && p99 < 3 * plainP99});
  report.Add({"echo", "door CPU per keystroke in the editor", cpuPerKeyUs, "us",
              "plain echo server: " + FormatValue(plainCpuUs) + " us (its wake-up, read and write)",
              "", std::nullopt});
}

// ---- start-up ----

struct Cost {
  double cpuMs = 0, rssKb = 0, faults = 0;
};

// What exec costs a program that does nothing: the reference for the door's start-up.
Cost ExecCost(const char* program) {
  std::vector<double> cpu, rss, faults;
  for (int i = 0; i < 9; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    cpu.push_back((usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    rss.push_back(static_cast<double>(usage.ru_maxrss));
    faults.push_back(static_cast<double>(usage.ru_minflt));
  }
  return {Median(cpu), Median(rss), Median(faults)};
}

void MeasureStartup(Report& report) {
  Cost reference = ExecCost("/bin/true");
  // The door's libraries loaded, and nothing done.
  Cost libraries = ExecCost(BRIM_EMPTY_PROGRAM);
  for (LinkMode mode : {LinkMode::kStdio, LinkMode::kSocket}) {
    std::vector<double> cpu, rss, faults;
    std::string failure;
    for (int i = 0; i < 9; ++i) {
      // Without the write counter: it is not part of the door.
      Session s(mode, 1, "startup", false);
      if (!s.ToTitle()) {
        failure = s.failure;
        s.End();
        break;
      }
      // The CPU clock runs only while the door works, so the fixed waits on the way (the
      // banner's pause and the others) add nothing to it.
      cpu.push_back(Ms(s.door->CpuNs()));
      rss.push_back(static_cast<double>(s.door->PeakRssKb()));
      faults.push_back(static_cast<double>(s.door->PageFaults()));
      s.End();
    }
    if (!failure.empty()) {
      Unavailable(report, "startup", "exec to title screen, " + LinkModeName(mode), failure);
      continue;
    }
    double cpuMs = Median(cpu), rssMb = Median(rss) / 1024.0;
    // Most of a start-up is the loading of the program and its libraries: the page faults
    // show how much of it that is, beside a program that does nothing.
    report.Add({"startup", "CPU from exec to the title screen, " + LinkModeName(mode), cpuMs, "ms",
                "/bin/true " + FormatValue(reference.cpuMs) + " ms, its libraries alone " +
                    FormatValue(libraries.cpuMs) + " ms; page faults " +
                    FormatValue(Median(faults)) + ", " + FormatValue(reference.faults) + ", " +
                    FormatValue(libraries.faults),
                "< 5 ms", cpuMs < 5.0});
    report.Add({"startup", "peak resident memory at the title screen, " + LinkModeName(mode), rssMb,
                "MB",
                "/bin/true " + FormatValue(reference.rssKb / 1024.0) + " MB, its libraries alone " +
                    FormatValue(libraries.rssKb / 1024.0) + " MB",
                "< 4 MB", rssMb < 4.0});
  }
}

// ---- concurrency ----

constexpr int kNotesPerDoor = 5;
constexpr int kLinesPerNote = 3;

std::string NoteLine(int door, int note, int line) {
  return "note " + std::to_string(note) + " of door " + std::to_string(door) + " line " +
         std::to_string(line) + " xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
}

// Drives one door through its saves, one step at a time; false once the door has stopped
// answering as expected.
struct Saver {
  int number;
  std::unique_ptr<DoorProcess> door;
  int note = 1, line = 0;
  enum class Step { kTitle, kMenu, kLine, kSave, kDone, kFailed } step = Step::kTitle;
  std::size_t from = 0;
  int64_t firstEntryNs = 0, lastSaveNs = 0;  // the first E sent; the menu back after the last save

  void Advance() {
    switch (step) {
      case Step::kTitle:
        if (!Found(kTitlePrompt)) return;
        Next(Step::kMenu, "\r");
        return;
      case Step::kMenu:
        if (!Found(kMenuPrompt)) return;
        if (note > kNotesPerDoor) {
          lastSaveNs = NowNs();
          Next(Step::kDone, "Q");
          return;
        }
        if (note == 1) firstEntryNs = NowNs();
        line = 0;
        Next(Step::kLine, "E");
        return;
      case Step::kLine:
        if (!Found(kLinePrompt)) return;
        ++line;
        if (line <= kLinesPerNote) {
          Next(Step::kLine, NoteLine(number, note, line) + "\r");
        } else {
          Next(Step::kSave, "\r");
        }
        return;
      case Step::kSave:
        if (!Found(kSavePrompt)) return;
        ++note;
        Next(Step::kMenu, "Y");
        return;
      case Step::kDone:
      case Step::kFailed: return;
    }
  }
  bool Found(const std::string& text) { return door->Shows(text, from); }
  void Next(Step next, const std::string& keys) {
    from = door->Mark();
    step = next;
    door->Send(keys);
  }
};

struct NoteCheck {
  int64_t records = 0;
  int lost = 0, torn = 0, doubled = 0;
};

NoteCheck CheckDatabase(const std::string& path, int doors) {
  NoteCheck check;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() % kNoteRecordSize != 0) ++check.torn;
  check.records = static_cast<int64_t>(bytes.size() / kNoteRecordSize);
  std::map<std::pair<int, int>, int> seen;
  for (int64_t r = 0; r < check.records; ++r) {
    NoteBytes raw{};
    std::copy_n(bytes.begin() + r * static_cast<int64_t>(kNoteRecordSize), kNoteRecordSize,
                raw.begin());
    NoteRecord note = NoteRecord::FromBytes(raw);
    int door = -1, number = -1;
    bool whole = note.LineCount == kLinesPerNote;
    for (int l = 1; whole && l <= kLinesPerNote; ++l) {
      int n = 0, d = 0, line = 0;
      const std::string& text = note.NoteLines[static_cast<std::size_t>(l - 1)];
      if (std::sscanf(text.c_str(), "note %d of door %d line %d", &n, &d, &line) != 3 ||
          text != NoteLine(d, n, line) || line != l || (l > 1 && (n != number || d != door)))
        whole = false;
      number = n;
      door = d;
    }
    if (!whole) {
      ++check.torn;
      continue;
    }
    ++seen[{door, number}];
  }
  for (int d = 0; d < doors; ++d) {
    for (int n = 1; n <= kNotesPerDoor; ++n) {
      auto it = seen.find({d, n});
      if (it == seen.end()) ++check.lost;
      else if (it->second > 1) check.doubled += it->second - 1;
    }
  }
  return check;
}

// The plain bulletin, which gathers every note (MULTI mode): each note's lines must stand
// together, in order, once.
NoteCheck CheckBulletin(const std::string& path, int doors) {
  NoteCheck check;
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::map<std::pair<int, int>, int> seen;
  int door = -1, number = -1, expected = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 2;
    int n = 0, d = 0, l = 0;
    if (line.empty() || std::sscanf(line.c_str(), " note %d of door %d line %d", &n, &d, &l) != 3) {
      if (expected != 1) ++check.torn;  // a note cut off by something else
      expected = 1;
      continue;
    }
    ++check.records;
    if (line != " " + NoteLine(d, n, l) || l != expected || (l > 1 && (n != number || d != door))) {
      ++check.torn;
      expected = 1;
      continue;
    }
    door = d;
    number = n;
    if (l == kLinesPerNote) {
      ++seen[{d, n}];
      expected = 1;
    } else {
      expected = l + 1;
    }
  }
  check.records /= kLinesPerNote;
  for (int d = 0; d < doors; ++d) {
    for (int n = 1; n <= kNotesPerDoor; ++n) {
      auto it = seen.find({d, n});
      if (it == seen.end()) ++check.lost;
      else if (it->second > 1) check.doubled += it->second - 1;
    }
  }
  return check;
}

void MeasureConcurrency(Report& report) {
  double single = 0;
  for (int doors : {1, 4, 16}) {
    BenchHome home("concurrency");
    home.config().PickAlias = 0;
    home.config().GetRaAlias = 0;
    home.config().DefinedEmotion = 0;
    home.config().BulletinMode = 2;  // MULTI: the bulletin gathers every note
    home.WriteConfig();
    home.WriteDorinfo();
    std::vector<Saver> savers;
    int64_t start = NowNs();
    for (int d = 0; d < doors; ++d) {
      Saver s;
      s.number = d;
      s.door = std::make_unique<DoorProcess>(
          DoorProgram(), home.Dir(), home.DropDir(), LinkMode::kSocket,
          home.Path("door-stderr-" + std::to_string(d) + ".txt"));
      savers.push_back(std::move(s));
    }
    int64_t deadline = NowNs() + 120LL * 1000000000;
    for (;;) {
      bool busy = false;
      std::vector<pollfd> fds;
      for (Saver& s : savers) {
        if (s.step == Saver::Step::kDone || s.step == Saver::Step::kFailed) continue;
        busy = true;
        fds.push_back({s.door->CallerFd(), POLLIN, 0});
      }
      if (!busy || NowNs() > deadline) break;
      poll(fds.data(), fds.size(), 100);
      for (Saver& s : savers) {
        if (s.step == Saver::Step::kDone || s.step == Saver::Step::kFailed) continue;
        s.door->ReadSome(0);
        s.Advance();
        if (s.step != Saver::Step::kDone && !s.door->Running()) s.step = Saver::Step::kFailed;
      }
    }
    for (Saver& s : savers) s.door->Finish(5000);
    // The saving itself: from the first door's first E to the last door's last save, without
    // the start-ups and farewells around it.
    int64_t first = 0, last = 0;
    for (Saver& s : savers) {
      if (s.firstEntryNs && (!first || s.firstEntryNs < first)) first = s.firstEntryNs;
      last = std::max(last, s.lastSaveNs);
    }
    double seconds = last > first ? static_cast<double>(last - first) / 1e9
                                  : static_cast<double>(NowNs() - start) / 1e9;
    NoteCheck check = CheckDatabase(home.DatabasePath(), doors);
    int failed = 0;
    for (Saver& s : savers)
      if (s.step != Saver::Step::kDone) ++failed;
    int saved = doors * kNotesPerDoor - check.lost;
    double rate = saved / seconds;
    if (doors == 1) single = rate;
    // A save's own time: one door's whole round (E, the lines, the save) less its 0.8 s of
    // fixed waits, averaged over the doors; it grows when the doors wait for one another.
    std::vector<double> perSaveMs;
    for (Saver& s : savers)
      if (s.lastSaveNs > s.firstEntryNs && s.firstEntryNs)
        perSaveMs.push_back(Ms(s.lastSaveNs - s.firstEntryNs) / kNotesPerDoor - kSaveWaitsS * 1e3);
    std::string label = std::to_string(doors) + (doors == 1 ? " door" : " doors");
    if (failed == doors) {
      Unavailable(report, "concurrency", label + " saving",
                  "the doors never reached the end of a save");
      continue;
    }
    report.Add({"concurrency", "notes saved per second, " + label, rate, "notes/s",
                doors == 1 ? "0.8 s of fixed waits per save"
                           : "ideal: " + FormatValue(single * doors) + " (" +
                                 std::to_string(doors) + " x 1 door)",
                "", std::nullopt});
    report.Add({"concurrency", "one save beyond its fixed waits, " + label, Median(perSaveMs), "ms",
                "median over the doors; keystrokes and round trips included", "", std::nullopt});
    std::string detail = std::to_string(check.records) + " records, " + std::to_string(check.lost) +
                         " lost, " + std::to_string(check.torn) + " torn, " +
                         std::to_string(check.doubled) + " doubled";
    if (failed) detail += ", " + std::to_string(failed) + " doors stalled";
    bool sound = check.lost == 0 && check.torn == 0 && check.doubled == 0 &&
                 check.records == doors * kNotesPerDoor;
    report.Add({"concurrency", "notes lost or torn, " + label,
                static_cast<double>(check.lost + check.torn + check.doubled), "notes", detail, "0",
                sound});
    NoteCheck bulletin = CheckBulletin(home.Path(home.config().BulletinFile + ".asc"), doors);
    bool whole = bulletin.lost == 0 && bulletin.torn == 0 && bulletin.doubled == 0;
    report.Add({"concurrency", "bulletin notes lost or torn, " + label,
                static_cast<double>(bulletin.lost + bulletin.torn + bulletin.doubled), "notes",
                std::to_string(bulletin.records) + " notes in the plain bulletin, " +
                    std::to_string(bulletin.lost) + " lost, " + std::to_string(bulletin.torn) +
                    " torn, " + std::to_string(bulletin.doubled) + " doubled",
                "0", whole});
  }
}

}  // namespace

void MeasureProcesses(Report& report, const ProcessOptions& options) {
  auto wanted = [&](const std::string& g) {
    return options.groups.empty() || options.groups.count(g) > 0;
  };
  signal(SIGPIPE, SIG_IGN);
  if (!DoorBuilt()) {
    for (const char* g : {"idle", "output", "echo", "startup", "concurrency"})
      if (wanted(g)) Unavailable(report, g, "whole-process figures", DoorProgram() + " not built");
    return;
  }
  if (wanted("startup")) MeasureStartup(report);
  if (wanted("output")) MeasureOutput(report);
  if (wanted("echo")) MeasureEcho(report);
  if (wanted("idle")) MeasureIdle(report, options.idleSeconds);
  if (wanted("concurrency")) MeasureConcurrency(report);
}

}  // namespace bench
