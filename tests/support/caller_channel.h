#pragma once
// The caller's end of a byte channel to a door (a pipe pair, a socket, the master of a
// pseudo-terminal, a TCP connection): what the door sent is read as it came and as the caller's
// screen shows it, and the caller's keys are sent back. Every wait is in milliseconds and looks
// at what came since the previous match.
#include <string>
#include <vector>

#include "support/ansi_text.h"
#include "support/patience.h"

class CallerChannel {
 public:
  // The descriptors stay the test's: the channel neither owns nor closes them.
  CallerChannel(int readFd, int writeFd);
  virtual ~CallerChannel() = default;
  CallerChannel(const CallerChannel&) = delete;
  CallerChannel& operator=(const CallerChannel&) = delete;

  void Send(const std::string& bytes);
  // Reads until text has come, as the caller's screen shows it: colour and cursor sequences
  // taken out; false on timeout or when the door's end closed first.
  bool WaitFor(const std::string& text, int timeoutMs = kPatienceMs);
  // The same for whichever of the texts comes first: its index, or -1.
  int WaitForAny(const std::vector<std::string>& texts, int timeoutMs = kPatienceMs);
  // The same on the bytes exactly as they came.
  bool WaitForBytes(const std::string& bytes, int timeoutMs = kPatienceMs);
  // Reads until the door's end closes; false on timeout.
  bool WaitForEnd(int timeoutMs = kPatienceMs);
  // Passes over what came so far: the next wait looks only at what comes after now, for the
  // reply to keys about to be sent where the screen before may hold the same text.
  void SkipToNow() {
    from_ = all_.size();
    plainFrom_ = plain_.size();
  }
  // Reads what is there now, waiting at most waitMs for the first byte; the bytes read (0 on
  // timeout or at the end).
  std::size_t ReadSome(int waitMs);
  bool Ended() const { return ended_; }
  const std::string& All() const { return all_; }      // every byte the door sent
  const std::string& Plain() const { return plain_; }  // ... without escape sequences
  // Points the channel at other descriptors (-1: none), keeping what came: a far end taken
  // late, or the caller's side of the line put down.
  void Attach(int readFd, int writeFd);

 protected:
  // Called before each wait: a channel whose far end is still to come (a listening socket)
  // takes it here and calls Attach; false when it did not come in time.
  virtual bool Connect(int /*timeoutMs*/) { return true; }
  void MarkEnded() { ended_ = true; }

 private:
  int Until(const std::vector<std::string>& texts, const std::string& in, std::size_t& from,
            int timeoutMs);
  int in_, out_;
  std::string all_, plain_;
  std::size_t from_ = 0, plainFrom_ = 0;
  AnsiStripper stripper_;  // plain_ is all_ without its sequences
  bool ended_ = false;
};
