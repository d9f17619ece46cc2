/*
 * Chooses the door program, starts it in a prepared home directory, plays the caller and turns
 * timings into statistics. The home's files are written before the door starts in it. Callers then
 * alternate Send and WaitFor. The first timeout clears ok and keeps its reason in failure, and
 * later waits return at once, so a caller may check ok after several steps.
 */
#include "process_session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <optional>

namespace bench {

std::string DoorProgram() {
  const char* other = std::getenv("BRIM_BENCH_DOOR");
  // A variable that is set but empty counts as unset.
  return other && *other ? other : std::string(BRIM_BUILD_DIR) + "/brimlet";
}

namespace {

bool Runnable(const std::string& program) {
  struct stat st {};
  return stat(program.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
}

}  // namespace

bool DoorBuilt() { return Runnable(DoorProgram()); }

// An unset variable or a program that cannot be run gives an empty string, which DoorBuilds takes
// as no static build.
std::string StaticDoorProgram() {
  const char* program = std::getenv("BRIM_BENCH_STATIC_DOOR");
  // Absolute, since the door is started in its home directory.
  return program && Runnable(program) ? std::filesystem::absolute(program).string() : "";
}

std::vector<DoorBuild> DoorBuilds() {
  std::vector<DoorBuild> builds = {{DoorProgram(), ""}};
  if (!StaticDoorProgram().empty()) builds.push_back({StaticDoorProgram(), ", static build"});
  return builds;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // With an even count this is the upper middle value: 3 for 1, 2, 3, 4.
  return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Nearest rank, the 0.5 rounding to the closest index: for 1000 values and p = 99, 0.99 * 999 +
  // 0.5 = 989.51 gives index 989.
  std::size_t i = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

int64_t ProcessCpuNs(pid_t pid) {
  clockid_t clock;
  timespec ts{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0) return -1;
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

Session::Session(LinkMode mode, int64_t notes, const std::string& tag, bool countWrites,
                 const std::vector<std::string>& extraArgs, const std::string& program) {
  home = std::make_unique<BenchHome>(tag);
  home->WriteConfig();
  home->WriteDorinfo();
  if (notes > 0) home->WriteDatabase(notes);
  door = std::make_unique<DoorProcess>(program.empty() ? DoorProgram() : program, home->Dir(),
                                       home->DropDir(), mode, home->Path("door-stderr.txt"),
                                       countWrites, extraArgs);
}

bool EditorEcho::Open() {
  if (!s.Walk(kToTheMenu)) return false;
  s.Send("E");
  if (!s.WaitFor(kLinePrompt, 3000)) return false;
  s.door->WaitQuiet(300);
  return true;
}

bool EditorEcho::Key(double* us) {
  // Letter and backspace alternate, so the line does not grow however many keys are timed. A
  // backspace counts as echoed once backspace, space, backspace has arrived.
  bool letter = keys++ % 2 == 0;
  int64_t start = NowNs();
  s.Send(letter ? "a" : "\b");
  if (!s.door->Caller().WaitForBytes(letter ? "a" : "\b \b", 2000)) {
    s.ok = false;
    s.failure = "no echo of a keystroke";
    return false;
  }
  *us = Us(NowNs() - start);
  return true;
}

void Session::Send(const std::string& keys) {
  // The skip comes before the keys go out; the other way round, a quick reply could be skipped
  // with the old output.
  door->Caller().SkipToNow();
  door->Send(keys);
}

bool Session::WaitFor(const std::string& text, int timeoutMs) {
  if (!ok) return false;
  if (door->Caller().WaitFor(text, timeoutMs)) return true;
  ok = false;
  failure = "never showed \"" + text + "\"";
  return false;
}

void Session::End() {
  if (door) door->Finish(5000);
}

void Unavailable(Report& report, const std::string& group, const std::string& name,
                 const std::string& why) {
  // The reason goes into the row's name, and the nullopt leaves the placeholder 0 without a pass
  // or fail.
  report.Add({group, name + " (not measured: " + why + ")", 0, "", "", "", std::nullopt});
}

}  // namespace bench
