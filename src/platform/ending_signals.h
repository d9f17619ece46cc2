#pragma once
// A stretch of work that a kill by SIGINT, SIGTERM, SIGHUP or SIGQUIT must not cut in two: the
// signals that arrive meanwhile wait, and end the program as they would have (fatal_signals.h)
// once the stretch is over. SIGKILL cannot wait; what it leaves is for the next run to mend.
namespace plat {

class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();  // a signal that came meanwhile is delivered here
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  unsigned long long before_[16];  // the signal mask before (room for a sigset_t)
};

}  // namespace plat
