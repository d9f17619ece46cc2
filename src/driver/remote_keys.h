#pragma once
// Keys from the remote caller, taken off the FOSSIL port whole.
//
// A terminal's cursor and function keys arrive as ANSI sequences: Esc, then "[" or "O", then
// parameter and intermediate bytes, up to a final byte (Esc [ A, Esc [ 1 1 ~, Esc O P). Each
// sequence is one key, given as Esc (27) so that it is ignored wherever a control code is; its
// bytes are kept for a program that takes control codes as typed. An Esc that nothing follows
// within kLoneEscMs is the Esc key, as typed; so is an Esc followed by anything but "[" or "O",
// which then comes as a key of its own.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace driver {

// A terminal sends a sequence in one piece; a person cannot type Esc and "[" this fast.
constexpr int kLoneEscMs = 100;
// Bytes of a sequence kept; the rest of a longer one is taken with it but not kept.
constexpr std::size_t kSequenceKeep = 16;

// The state machine that makes keys of received bytes.
class RemoteKeyAssembler {
 public:
  void Feed(uint8_t byte, int64_t nowMs);
  // The wait for the rest of an Esc ran out: what was held becomes a key.
  void Expire();
  bool HasKey() const { return !keys_.empty(); }
  // An Esc, or a sequence not yet ended, is held: it becomes a key at DeadlineMs() at the latest.
  bool Pending() const { return state_ != State::kNormal; }
  int64_t DeadlineMs() const { return deadlineMs_; }
  // The next key; a whole sequence gives 27 and Sequence() its bytes. 0 when there is none.
  uint8_t Take();
  // The bytes of the sequence Take() last gave, empty when it gave a key of one byte.
  const std::string& Sequence() const { return taken_; }

 private:
  enum class State { kNormal, kEsc, kSequence };
  struct Key {
    uint8_t code;
    std::string sequence;
  };
  void EndSequence();
  State state_ = State::kNormal;
  std::string held_;
  int64_t deadlineMs_ = 0;
  std::deque<Key> keys_;
  std::string taken_;
};

// The driver's own assembler on its port. RemoteKeyWaiting() takes received bytes into it until
// a key is whole and, while an Esc is held, asks the platform to wake the wait when the Esc is
// due; TakeRemoteKey() gives the key it found whole, without looking at the port again (0 when
// there is none), RemoteKeySequence() the bytes of a sequence.
bool RemoteKeyWaiting();
char TakeRemoteKey();
const std::string& RemoteKeySequence();
// Forgets what was held (when the link opens).
void ResetRemoteKeys();

}  // namespace driver
