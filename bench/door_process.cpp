/*
 * Starts a door as a child process, plays the caller at the other end of its link and reads what
 * the run cost. The constructor builds the link, a shared count file, the environment and the
 * arguments, then forks; the parent keeps only the caller's ends and hands them to caller_. The
 * CPU, memory and page fault figures come from the kernel by process id, so they must be taken
 * before Finish() reaps the child. Finish() ends the caller's input, drains the output and gives
 * the exit status; without it the destructor kills the child.
 */
#include "door_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/ansi_text.h"

extern char** environ;

namespace bench {

namespace {

// Laid over the count file by mmap and never constructed; the zeros come from ftruncate. The
// door's process gets the file by name in BRIM_COUNT_FILE, so the order and size of the fields are
// a contract between two processes.
struct SharedCounts {
  std::atomic<uint64_t> calls;
  std::atomic<uint64_t> bytes;
  std::atomic<uint64_t> reads;
};

// Reads errno, so it must follow the failed call with nothing in between that could change it.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A connected pair of loopback TCP sockets: the door's end and the caller's.
void LoopbackPair(int* doorEnd, int* callerEnd) {
  // The address is left at port 0, so the kernel picks a free port and getsockname tells which.
  // One thread can do both sides, because connect completes against the listen queue before
  // accept4 is called.
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) Fail("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    Fail("listen on loopback");
  int caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (caller < 0 || connect(caller, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    Fail("connect on loopback");
  int door = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (door < 0) Fail("accept on loopback");
  close(listener);
  // The caller's side sends each keystroke at once, as a terminal program does.
  int one = 1;
  setsockopt(caller, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  *doorEnd = door;
  *callerEnd = caller;
}

}  // namespace

std::string LinkModeName(LinkMode mode) { return mode == LinkMode::kStdio ? "stdio" : "socket"; }

// The monotonic clock, so a change of the system's date cannot bend a measured span.
int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

DoorProcess::DoorProcess(const std::string& program, const std::string& home,
                         const std::string& dropDir, LinkMode mode, const std::string& logPath,
                         bool countWrites, const std::vector<std::string>& extraArgs) {
  // Gives each door its own count file, even when many share one home.
  static int serial = 0;
  countPath_ = home + "/.write-counts-" + std::to_string(++serial);
  countFd_ = open(countPath_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (countFd_ < 0 || ftruncate(countFd_, sizeof(SharedCounts)) != 0) Fail("count file");
  counts_ = mmap(nullptr, sizeof(SharedCounts), PROT_READ | PROT_WRITE, MAP_SHARED, countFd_, 0);
  if (counts_ == MAP_FAILED) Fail("mmap");

  // The door's ends of the link, placed at fixed descriptors in the child.
  int childIn = -1, childOut = -1, childSock = -1;
  int linkFd = 1;
  std::string linkSpec = "--link=stdio";
  if (mode == LinkMode::kStdio) {
    int toDoor[2], fromDoor[2];
    // Close-on-exec keeps the caller's ends out of the door, and out of other doors started
    // meanwhile. A stray copy of the write end would keep the door from ever seeing the end of its
    // input. The copies dup2 makes in the child lose the flag and survive execve.
    if (pipe2(toDoor, O_CLOEXEC) != 0 || pipe2(fromDoor, O_CLOEXEC) != 0) Fail("pipe");
    childIn = toDoor[0];
    outFd_ = toDoor[1];
    inFd_ = fromDoor[0];
    childOut = fromDoor[1];
  } else {
    int caller = -1;
    LoopbackPair(&childSock, &caller);
    inFd_ = caller;
    outFd_ = caller;
    linkFd = 3;
    linkSpec = "--link=socket:3";
  }

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Inherited values are dropped so that only the ones set below reach the door, and a door
    // whose writes are not counted starts with no preload at all.
    if (entry.rfind("QUVEL=", 0) == 0 || entry.rfind("LD_PRELOAD=", 0) == 0 ||
        entry.rfind("BRIM_COUNT_", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("QUVEL=" + home);
  if (countWrites) {
    env.push_back(std::string("LD_PRELOAD=") + BRIM_WRITE_COUNTER);
    env.push_back("BRIM_COUNT_FD=" + std::to_string(linkFd));
    if (mode == LinkMode::kStdio) env.push_back("BRIM_COUNT_IN_FD=0");
    env.push_back("BRIM_COUNT_FILE=" + countPath_);
  }
  std::vector<std::string> args = {program, "/D:" + dropDir, linkSpec};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  // These point into the strings of env and args, which must not change from here on. They are
  // built before the fork, so the child has nothing to allocate.
  std::vector<char*> envp, argv;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);

  int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (log < 0 || null < 0) Fail("open the door's log");

  pid_ = fork();
  if (pid_ < 0) Fail("fork");
  if (pid_ == 0) {
    // No controlling terminal and no terminal on any standard stream: the sysop's screen stays
    // headless whoever runs the benchmarks.
    setsid();
    // Finish() would report 126 for a home that cannot be entered and 127 for a program that
    // cannot be started. _exit leaves the parent's buffered output, copied by fork, unwritten.
    if (chdir(home.c_str()) != 0) _exit(126);
    if (mode == LinkMode::kStdio) {
      dup2(childIn, 0);
      dup2(childOut, 1);
    } else {
      dup2(null, 0);
      dup2(log, 1);
      dup2(childSock, 3);
    }
    dup2(log, 2);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(log);
  close(null);
  // While the parent held a copy of the door's output end, reading would not meet the end of the
  // stream after the door had gone.
  if (childIn >= 0) close(childIn);
  if (childOut >= 0) close(childOut);
  if (childSock >= 0) close(childSock);
  caller_.Attach(inFd_, outFd_);
}

DoorProcess::~DoorProcess() {
  // Once reaped, the process id may belong to another process, so it is not signalled again.
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (inFd_ >= 0) close(inFd_);
  // On a socket both names hold one descriptor, which must be closed only once.
  if (outFd_ >= 0 && outFd_ != inFd_) close(outFd_);
  if (counts_ && counts_ != MAP_FAILED) munmap(counts_, sizeof(SharedCounts));
  if (countFd_ >= 0) close(countFd_);
  if (!countPath_.empty()) unlink(countPath_.c_str());
}

// Each read that brings something starts a new quiet spell. The deadline is looked at only between
// reads, so the wait can overrun it by about one spell.
void DoorProcess::WaitQuiet(int quietMs, int timeoutMs) {
  int64_t deadline = NowNs() + int64_t{timeoutMs} * 1000000;
  while (NowNs() < deadline) {
    if (ReadSome(quietMs) == 0) return;
  }
}

int64_t DoorProcess::CpuNs() const {
  clockid_t clock;
  timespec ts{};
  if (clock_getcpuclockid(pid_, &clock) == 0 && clock_gettime(clock, &ts) == 0)
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
  // The scheduler's own count, where the CPU-time clock is refused.
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/schedstat");
  // The first number in schedstat is the time spent on the CPU in nanoseconds; -1 means that
  // neither source could be read.
  int64_t ns = -1;
  if (stat >> ns) return ns;
  return -1;
}

// VmHWM is the highest resident size so far, in kB. An ended process no longer shows the line,
// which gives -1.
int64_t DoorProcess::PeakRssKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return -1;
}

int64_t DoorProcess::PageFaults() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::ostringstream read;
  if (stat) read << stat.rdbuf();
  const std::string text = read.str();
  // The command name in parentheses may hold blanks; the fields are counted after it.
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Process id and name are fields 1 and 2, so the first one read here is 3. Field 10 holds the
  // minor faults, those served without reading from disk.
  for (int i = 3; i <= 10 && fields >> field; ++i) {
    if (i == 10) return std::atoll(field.c_str());
  }
  return -1;
}

// Three separate loads, not one snapshot: while the door is writing, the numbers may not belong
// together.
WriteCounts DoorProcess::Counts() const {
  auto* c = static_cast<SharedCounts*>(counts_);
  return {c->calls.load(), c->bytes.load(), c->reads.load()};
}

bool DoorProcess::Running() {
  if (reaped_) return false;
  // Looked at without reaping it, so that Finish() still gets its exit status and rusage.
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
  // With WNOHANG a child that still runs leaves si_pid at the 0 set above.
  return info.si_pid != pid_;
}

// Drops the link both ways but does not reap the door; Finish() still has to collect it, and skips
// its own closing as inFd_ is then -1.
void DoorProcess::HangUp() {
  if (outFd_ >= 0 && outFd_ != inFd_) close(outFd_);
  if (inFd_ >= 0) close(inFd_);
  inFd_ = outFd_ = -1;
  caller_.Attach(-1, -1);
}

// Ends only the caller's sending side, so the door sees the end of its input while its last output
// can still be read. A socket needs shutdown for that, as closing its one descriptor would end
// both directions. To be called once, since it reaps the child.
int DoorProcess::Finish(int timeoutMs, int64_t* totalCpuNs) {
  if (inFd_ >= 0) {
    if (outFd_ != inFd_) {
      close(outFd_);
    } else {
      shutdown(outFd_, SHUT_WR);
    }
    outFd_ = -1;
    caller_.Attach(inFd_, -1);
  }
  int64_t deadline = NowNs() + int64_t{timeoutMs} * 1000000;
  int status = 0;
  rusage usage{};
  for (;;) {
    // What the door still sends is read, so that it never waits for room on the link.
    ReadSome(20);
    pid_t r = wait4(pid_, &status, WNOHANG, &usage);
    if (r == pid_) break;
    // A door that outstays the time is killed and comes back as 128 + 9 = 137.
    if (NowNs() > deadline) {
      kill(pid_, SIGKILL);
      wait4(pid_, &status, 0, &usage);
      break;
    }
  }
  reaped_ = true;
  // User and system time together: 1 s and 250000 us give 1250000000 ns.
  if (totalCpuNs) {
    *totalCpuNs = (int64_t{usage.ru_utime.tv_sec} + usage.ru_stime.tv_sec) * 1000000000 +
                  (int64_t{usage.ru_utime.tv_usec} + usage.ru_stime.tv_usec) * 1000;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Counts the bytes from 32 up that remain without the ANSI sequences, so CR and LF do not count.
// The cast matters where char is signed: byte 0xDB would be -37 and be missed.
std::size_t PaintedCharacters(const std::string& bytes) {
  std::size_t count = 0;
  for (char c : WithoutAnsi(bytes))
    if (static_cast<unsigned char>(c) >= 32) ++count;
  return count;
}

}  // namespace bench
