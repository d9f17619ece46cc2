#include "driver/remote_keys.h"

#include "driver/driver_internal.h"
#include "driver/driver_startup.h"
#include "driver/driver_state.h"
#include "driver/fossil_port.h"
#include "platform/platform.h"

namespace driver {

namespace {

constexpr uint8_t kEsc = 27;

bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsParameterOrIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x3F; }

RemoteKeyAssembler assembler;

}  // namespace

void RemoteKeyAssembler::Feed(uint8_t byte, int64_t nowMs) {
  switch (state_) {
    case State::kNormal:
      if (byte == kEsc) {
        state_ = State::kEsc;
        held_.assign(1, static_cast<char>(kEsc));
        // Set once, at the Esc. Later bytes do not extend it, so an unfinished sequence also falls
        // due 100 ms after its Esc.
        deadlineMs_ = nowMs + kLoneEscMs;
      } else {
        keys_.push_back({byte, {}});
      }
      return;
    case State::kEsc:
      if (byte == '[' || byte == 'O') {
        state_ = State::kSequence;
        held_ += static_cast<char>(byte);
        return;
      }
      // Esc followed by something else: the Esc was a key of its own.
      state_ = State::kNormal;
      keys_.push_back({kEsc, {}});
      // The state is normal again, so this goes one level deep; a second Esc starts a new wait.
      Feed(byte, nowMs);
      return;
    case State::kSequence:
      if (IsParameterOrIntermediate(byte) || IsFinal(byte)) {
        // Bytes past the limit are still consumed, or they would turn up as typed keys.
        if (held_.size() < kSequenceKeep) held_ += static_cast<char>(byte);
        if (IsFinal(byte)) EndSequence();
        return;
      }
      // A byte no sequence holds: the sequence ends unfinished, and the byte is a key.
      EndSequence();
      Feed(byte, nowMs);
      return;
  }
}

void RemoteKeyAssembler::EndSequence() {
  state_ = State::kNormal;
  keys_.push_back({kEsc, held_});
  held_.clear();
}

void RemoteKeyAssembler::Expire() {
  if (state_ == State::kEsc) {
    state_ = State::kNormal;
    held_.clear();
    keys_.push_back({kEsc, {}});
  } else if (state_ != State::kNormal) {
    EndSequence();
  }
}

uint8_t RemoteKeyAssembler::Take() {
  // Cleared before the empty check, so that Sequence() never shows an older key's bytes.
  taken_.clear();
  if (keys_.empty()) return 0;
  Key key = std::move(keys_.front());
  keys_.pop_front();
  taken_ = std::move(key.sequence);
  return key.code;
}

bool RemoteKeyWaiting() {
  DriverReady();
  if (DriverState.DriverError != ErrNone) return false;
  plat::Link& port = FossilPort(DriverState.ComPort);
  plat::Platform& pc = plat::Pc();
  const int64_t now = pc.clock().MonotonicMs();
  while (!assembler.HasKey() && port.DataReady()) assembler.Feed(port.Receive(), now);
  if (!assembler.HasKey() && assembler.Pending()) {
    if (now >= assembler.DeadlineMs()) assembler.Expire();
    else pc.WakeBy(assembler.DeadlineMs());
  }
  return assembler.HasKey();
}

char TakeRemoteKey() { return static_cast<char>(assembler.Take()); }

const std::string& RemoteKeySequence() { return assembler.Sequence(); }

// Also drops finished keys that nobody has taken yet.
void ResetRemoteKeys() { assembler = RemoteKeyAssembler(); }

}  // namespace driver
