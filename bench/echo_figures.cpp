// The echo figures: keystroke to echo, beside a plain echo server.
#include "process_groups.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "process_session.h"

namespace bench {

namespace {

// A plain echo server in a process of its own on a loopback connection: the reference round
// trip. Returns the round-trip times in microseconds, and the server's CPU time per key.
std::vector<double> PlainEchoRoundTrips(int count, double* cpuPerKeyUs) {
  // Both ends of the connection are made in this one process before the fork: fds[0] becomes the
  // caller's end and fds[1] the server's.
  int fds[2];
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in addr is still zero here, so the kernel picks a free one; getsockname below writes
  // it back into addr, which connect then uses.
  bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  listen(listener, 1);
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  fds[0] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // This returns before accept4 is called because the kernel completes the handshake from the
  // listen backlog, so one thread can play both sides.
  connect(fds[0], reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  fds[1] = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
  int one = 1;
  // Without this, Nagle's algorithm could hold back a one-byte write while earlier data is
  // unacknowledged, and the wait would show up in the round trip.
  setsockopt(fds[0], IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  pid_t pid = fork();
  if (pid == 0) {
    // The child must drop its copy of the caller's end. If it kept it, the connection would stay
    // open after the parent's close, read would never return 0 and waitpid would hang.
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
    // One byte out and one byte back is a complete round trip, so no reassembly is needed; an
    // error or a closed connection ends the sampling early.
    if (write(fds[0], &c, 1) != 1 || read(fds[0], &c, 1) != 1) break;
    times.push_back(Us(NowNs() - start));
    usleep(2000);  // the same pace as the door's keystrokes
  }
  *cpuPerKeyUs = Us(ProcessCpuNs(pid) - cpuStart) / count;
  // The CPU clock has to be read before this close, which makes the server's read return 0 and the
  // process exit. For example, 5,000,000 ns over 1000 keys gives 5 us per key.
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return times;
}

// Keystroke to complete echo in the door's note editor.
std::optional<std::vector<double>> DoorEchoTimes(int count, std::string* failure,
                                                 double* cpuPerKeyUs) {
  Session s(LinkMode::kSocket, 1, "echo");
  // The editor only refers to the session, so a failure in Open or Key is found in s.failure.
  EditorEcho editor{s};
  if (!editor.Open()) {
    *failure = s.failure;
    s.End();
    return std::nullopt;
  }
  std::vector<double> times;
  // Taken once the editor is open and quiet, so that start-up, title and menu are left out of the
  // CPU per key.
  int64_t cpuStart = s.door->CpuNs();
  for (int i = 0; i < count; ++i) {
    double us = 0;
    if (!editor.Key(&us)) {
      *failure = s.failure;
      s.End();
      return std::nullopt;
    }
    times.push_back(us);
    // The keystrokes come at a typist's pace, not all at once.
    usleep(2000);
  }
  *cpuPerKeyUs = Us(s.door->CpuNs() - cpuStart) / count;
  // End waits for the door to finish, so it comes after the last reading of the CPU clock.
  s.End();
  return times;
}

}  // namespace

// The reference runs to its end before the door starts, so the two don't compete for the
// processor.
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
  // Without the door's times the plain figures still go into the report as rows of their own, with
  // no target to judge them by.
  if (!door) {
    Unavailable(report, "echo", "keystroke to echo in the editor", failure);
    report.Add({"echo", "plain loopback echo, median", plainMedian, "us", "", "", std::nullopt});
    report.Add({"echo", "plain loopback echo, p99", plainP99, "us", "", "", std::nullopt});
    return;
  }
  double median = Median(*door), p99 = Percentile(*door, 99);
  report.Add({"echo", "keystroke to echo in the editor, socket, median", median, "us", ref,
              "< 3 x plain", median < 3 * plainMedian});
  // With a plain p99 of 50 us the limit is 60 us; the fixed 1000 us bound decides only once the
  // plain p99 is above about 833 us.
  report.Add({"echo", "keystroke to echo in the editor, socket, p99", p99, "us", ref,
              "< 1000 us and <= 1.2 x plain", p99 < 1000 && p99 <= 1.2 * plainP99});
  report.Add({"echo", "door CPU per keystroke in the editor", cpuPerKeyUs, "us",
              "plain echo server: " + FormatValue(plainCpuUs) + " us (its wake-up, read and write)",
              "", std::nullopt});
}

}  // namespace bench
