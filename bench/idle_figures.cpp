// The idle figures: what a waiting door costs.
#include "process_groups.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "process_session.h"

namespace bench {

namespace {

enum class IdlePlace { kMenu, kEditor, kYesNo };

std::string PlaceName(IdlePlace p) {
  return p == IdlePlace::kMenu ? "menu" : p == IdlePlace::kEditor ? "editor" : "yes/no prompt";
}

// A process that does nothing but wake once a second for the same time: what waking alone
// costs on this machine, beside the door's figures.
pid_t StartWaker() {
  pid_t pid = fork();
  if (pid == 0) {
    // With no descriptors, poll is a bare one-second timeout. The child must never leave this
    // loop, or it would run the rest of the benchmark a second time; MeasureIdle ends it with
    // SIGKILL.
    for (;;) poll(nullptr, 0, 1000);
  }
  return pid;
}

}  // namespace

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

  // Every door is brought to its waiting place before anything is measured. The results of WaitFor
  // go unchecked here because a timeout clears the session's ok, which is tested when the rows are
  // written.
  for (Idler& idler : idlers) {
    Session& s = *idler.session;
    if (!s.Walk(kToTheMenu)) continue;
    if (idler.place == IdlePlace::kEditor) {
      s.Send("E");
      s.WaitFor(kLinePrompt, 3000);
    } else if (idler.place == IdlePlace::kYesNo) {
      s.Send("L");
      s.WaitFor(kHangUpPrompt, 3000);
    }
    // Takes in the rest of the screen, so that drawing it falls before the baselines below.
    s.door->WaitQuiet(300);
  }
  pid_t waker = StartWaker();
  int64_t wakerStart = ProcessCpuNs(waker);
  // The counters run from the door's start, so only differences from these baselines belong to the
  // waiting period.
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
    // About ten rounds a second keep the links drained; the period can overrun by roughly one such
    // sleep.
    usleep(100000);
  }
  // Read before the kill, since a reaped process has no CPU clock left to ask.
  double wakerMs = Ms(ProcessCpuNs(waker) - wakerStart);
  kill(waker, SIGKILL);
  waitpid(waker, nullptr, 0);
  for (Idler& idler : idlers) {
    Session& s = *idler.session;
    std::string name =
        "CPU per minute waiting at the " + PlaceName(idler.place) + ", " + LinkModeName(idler.mode);
    if (!s.ok) {
      Unavailable(report, "idle", name, s.failure);
    } else {
      // Measured over `seconds`, given per minute.
      double ms = Ms(s.door->CpuNs() - idler.cpuStart) * 60.0 / seconds;
      WriteCounts w = s.door->Counts();
      std::string ref =
          "0 = blocked in poll(); waking 1/s: " + FormatValue(wakerMs * 60.0 / seconds) + " ms; " +
          std::to_string(w.calls - idler.writesStart.calls) + " writes, " +
          std::to_string(w.bytes - idler.writesStart.bytes) + " bytes in " +
          std::to_string(seconds) + " s";
      // The limit applies to the scaled figure: over 30 seconds, 0.2 ms of CPU becomes 0.4 per
      // minute and passes, while 0.3 becomes 0.6 and fails.
      report.Add({"idle", name, ms, "ms", ref, "< 0.5 ms", ms < 0.5});
    }
    s.End();
  }
}

}  // namespace bench
