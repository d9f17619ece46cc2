#pragma once
// A built door run as its own process with a caller on the other end of its link, for the
// whole-process figures: the operating system's own accounting of the child's CPU time (its
// CPU-time clock while it runs, wait4's rusage at the end), its peak resident memory from
// /proc, and the write calls it makes on the link, counted by the write_counter shim.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/caller_channel.h"

namespace bench {

enum class LinkMode { kStdio, kSocket };
std::string LinkModeName(LinkMode mode);

struct WriteCounts {
  uint64_t calls = 0, bytes = 0;
  uint64_t reads = 0;  // read calls on the link
};

class DoorProcess {
 public:
  // Starts `program` (the door) in `home` with the drop directory `dropDir`, the caller on
  // pipes (stdio) or a loopback TCP connection (socket). The door's standard error goes to
  // `logPath`. With countWrites the write counter is loaded into it (which costs the start-up a
  // library more). extraArgs follow the door's drop directory and link (--charset=utf8).
  DoorProcess(const std::string& program, const std::string& home, const std::string& dropDir,
              LinkMode mode, const std::string& logPath, bool countWrites = true,
              const std::vector<std::string>& extraArgs = {});
  ~DoorProcess();
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // The caller's end of the link.
  CallerChannel& Caller() { return caller_; }
  // What the caller has received so far.
  const std::string& Received() const { return caller_.All(); }

  // Reads until nothing has come for quietMs (at most timeoutMs in all).
  void WaitQuiet(int quietMs, int timeoutMs = 5000);
  // Reads what is there now, waiting at most waitMs for the first byte; the bytes read.
  std::size_t ReadSome(int waitMs) { return caller_.ReadSome(waitMs); }
  void Send(const std::string& bytes) { caller_.Send(bytes); }

  // The child's CPU time so far (user and system), in nanoseconds; -1 when it cannot be read.
  int64_t CpuNs() const;
  // Peak resident set (VmHWM) in kB; -1 when it cannot be read.
  int64_t PeakRssKb() const;
  // Minor page faults so far; -1 when they cannot be read.
  int64_t PageFaults() const;
  WriteCounts Counts() const;

  // The caller hangs up: both of the caller's ends are closed, and nothing more is read.
  void HangUp();
  // Closes the caller's end (the carrier drops) and waits for the door to end; the exit code
  // (or 128 + the signal), with the whole run's CPU time from wait4.
  int Finish(int timeoutMs, int64_t* totalCpuNs = nullptr);
  bool Running();

  // The caller's end, for the echo figure's own timing.
  int CallerFd() const { return inFd_; }
  int CallerWriteFd() const { return outFd_; }

 private:
  pid_t pid_ = -1;
  int inFd_ = -1;   // what the door sends
  int outFd_ = -1;  // what the caller types
  int countFd_ = -1;
  void* counts_ = nullptr;
  std::string countPath_;
  CallerChannel caller_{-1, -1};  // on inFd_ and outFd_
  bool reaped_ = false;
};

// The monotonic clock in nanoseconds.
int64_t NowNs();

// The characters a screen paints: the bytes that are not part of an ESC [ ... sequence and are
// not CR, LF or other control characters.
std::size_t PaintedCharacters(const std::string& bytes);

}  // namespace bench
