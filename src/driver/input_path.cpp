#include "driver/input_path.h"

#include <algorithm>
#include <cstdlib>

#include "driver/driver_internal.h"
#include "driver/driver_startup.h"
#include "driver/driver_state.h"
#include "driver/fossil_link.h"
#include "driver/fossil_port.h"
#include "driver/output_path.h"
#include "driver/remote_keys.h"
#include "driver/status_line.h"
#include "driver/text_routines.h"
#include "platform/platform.h"

namespace driver {

namespace {

constexpr char kBackspace = 8, kTab = 9, kEnter = 13, kCtrlX = 24, kCtrlY = 25;
constexpr std::size_t kMaxLine = 80;

// "m:ss" of a count of seconds, with a "-" in front of a negative count.
std::string MinutesSeconds(int32_t seconds) {
  const int64_t t = std::llabs(static_cast<int64_t>(seconds));
  return (seconds < 0 ? "-" : "") + std::to_string(t / 60) + ":" +
         TwoDigits(static_cast<int32_t>(t % 60));
}

void ShowIdle(uint8_t attr) {
  if (DriverState.StatusRow > 0)
    DirectWrite(65, DriverState.StatusRow, MinutesSeconds(DriverState.IdleSeconds), attr);
}

void ShowTimeLeft(const std::string& text, uint8_t attr) {
  if (DriverState.StatusRow > 0) DirectWrite(74, DriverState.StatusRow, PadRight(text, 6), attr);
}

// One pass of the supervision after the input step: inactivity, time left, carrier.
void Supervise() {
  DriverStateRecord& d = DriverState;
  if (d.InactivitySeconds != 0) {
    const uint16_t warnFrom = static_cast<uint16_t>(d.InactivitySeconds - 60);
    if (d.IdleSeconds >= d.InactivitySeconds) {
      InactivityExit();
    } else if (d.IdleSeconds >= warnFrom) {
      ShowIdle(d.StatusIdleWarnColor);
      if (!d.IdleWarned) {
        InactivityBells();
        d.IdleWarned = true;
      }
    } else if (d.IdleSeconds > 15) {
      ShowIdle(d.StatusIdleColor);
    } else if (d.StatusRow > 0) {
      DirectWrite(65, d.StatusRow, "0:00", d.StatusIdleColor);
    }
  }

  if (d.TimeLeft <= 0) {
    // The minus sign always leads, also when the count is 0, so the sysop sees time is up.
    ShowTimeLeft(d.TimeLeft < 0 ? MinutesSeconds(d.TimeLeft) : "-0:00", d.StatusTimeOutColor);
    TimeLimitExit();
  }
  if (d.TimeLeft <= 60) {
    if (!d.MinuteWarned) {
      SendRaw("\a\a");
      const uint8_t attr = driver_internal::Console().TextAttr();
      SetTextAttr(12);
      SendLine("\r\n* You have less then 1 minute left online!", 1);
      SetTextAttr(attr);
      d.MinuteWarned = true;
    }
  } else {
    d.MinuteWarned = false;
  }
  ShowTimeLeft(MinutesSeconds(d.TimeLeft), d.StatusTimeColor);

  if (d.BaudRate != 0 && !FossilPort(d.ComPort).Carrier()) driver_internal::CarrierLost();
}

// The ANSI sequence the key GetKey last gave stands for; empty for a key of one byte.
std::string keySequence;

bool IsEditingKey(char key) {
  return key == kBackspace || key == kTab || key == kEnter || key == kCtrlX || key == kCtrlY;
}

}  // namespace

char GetKey() {
  DriverReady();
  if (DriverState.DriverError != ErrNone) return 0;
  DriverStateRecord& d = DriverState;
  plat::Keyboard& keyboard = plat::Pc().keyboard();
  char key = 0;
  d.IdleWarned = false;
  do {
    const int32_t now = ClockSeconds();
    const int32_t step = now - d.ClockLast;
    d.ClockLast = now;
    if (d.CountTime) {
      d.TimeLeft -= step;
      d.IdleSeconds += step;
    }

    // Each side is asked once a pass; a local key wins over the caller's in the same pass.
    enum { kTaken, kNothing, kHeldBack } input = kNothing;
    const bool localWaiting = keyboard.KeyPressed();
    if (localWaiting && d.LocalKeysOn) {
      key = driver_internal::FilterLocalKey(static_cast<char>(keyboard.TakeKey()));
      keySequence.clear();
      input = kTaken;
    } else {
      const bool remoteWaiting = d.BaudRate != 0 && RemoteKeyWaiting();
      if (remoteWaiting && d.RemoteKeysOn) {
        const char remote = TakeRemoteKey();
        keySequence = RemoteKeySequence();
        key = driver_internal::FilterRemoteKey(remote);
        input = kTaken;
      } else if (localWaiting || remoteWaiting) {
        input = kHeldBack;
      }
    }
    if (input == kTaken) {
      d.IdleSeconds = 0;
      d.KeyTakenMs = plat::Pc().clock().MonotonicMs();
    }

    Supervise();
    // A program's own carrier hook may return; with the line gone there is no key to wait for.
    if (!d.Online) break;

    // Nothing taken: the wait blocks, whether or not slices are to be given up, so a waiting
    // door never burns the processor. It comes after the timers are drawn, so that they show
    // the time as it is, and lasts until input arrives or, while the driver counts the time,
    // the clock reaches its next whole second, when the counts change; a single step waits a
    // tenth of a second at most.
    if (input == kNothing) {
      plat::Platform& pc = plat::Pc();
      if (d.CountTime) pc.WakeBy((pc.clock().MonotonicMs() / 1000 + 1) * 1000);
      if (d.OnKeyWait) d.OnKeyWait();
      pc.Idle(d.WaitForKey ? plat::Platform::kUntilDue : 100);
    } else if (input == kHeldBack) {
      // Only keys that are not to be taken now (local keys switched off) are waiting: the
      // keyboard stays ready, so wait a little rather than look at them again at once.
      plat::Pc().Delay(50);
    }
  } while (key == 0 && d.WaitForKey);
  return key;
}

const std::string& KeySequence() { return keySequence; }

bool KeyReady() {
  return plat::Pc().keyboard().KeyPressed() || (DriverState.BaudRate != 0 && RemoteKeyWaiting());
}

std::string InputLine(uint16_t maxLen, bool upperCase) {
  DriverStateRecord& d = DriverState;
  std::string line = d.PreloadText.substr(0, kMaxLine);
  d.PreloadText.clear();
  // What cannot be kept is not echoed either: the line holds at most 80 characters.
  const std::size_t room = std::min<std::size_t>(maxLen, kMaxLine);
  bool done = false;
  while (!done && d.Online) {
    char key = 0;
    if (line.size() >= room) {
      do key = GetKey();
      while (d.Online && key != kBackspace && key != kEnter && key != kCtrlX && key != kCtrlY);
    } else {
      for (;;) {
        key = GetKey();
        if (upperCase && key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
        if (!d.Online || IsEditingKey(key) ||
            (key != 0 && d.AllowedChars.find(key) != std::string::npos))
          break;
      }
    }
    if (!d.Online) break;
    switch (key) {
      case kCtrlY:
        while (!line.empty() && line.back() != ' ') {
          line.pop_back();
          EraseBack(1);
        }
        if (!line.empty()) {
          line.pop_back();
          EraseBack(1);
        }
        break;
      case kCtrlX:
        EraseBack(static_cast<int>(line.size()));
        line.clear();
        break;
      case kTab: {
        const std::size_t n = std::min<std::size_t>(room - line.size(), 5);
        SendRaw(std::string(n, ' '));
        line.append(n, ' ');
        break;
      }
      case kBackspace:
        if (!line.empty()) {
          EraseBack(1);
          line.pop_back();
        }
        break;
      case kEnter: done = true; break;
      default: SendRaw(std::string(1, d.InputMask != 0 ? d.InputMask : key)); line += key;
    }
  }
  return line;
}

void ReleaseTimeSlice() {
  // Under Linux the waiting itself gives the processor back; the multitaskers of the DOS days
  // (DESQview, OS/2, Windows) do not exist here.
  plat::Pc().Idle();
}

std::string TimeLeftText() {
  const int64_t t = std::llabs(static_cast<int64_t>(DriverState.TimeLeft));
  auto two = [](int64_t n) { return TwoDigits(static_cast<int32_t>(n)); };
  return (DriverState.TimeLeft < 0 ? "-" : "") + two(t / 3600) + ":" + two(t % 3600 / 60) + ":" +
         two(t % 60);
}

void InactivityBells() {
  SendRaw("\a\a");
  plat::Pc().Delay(500);
  SendRaw("\a");
}

void InactivityExit() {
  SetTextAttr(12);
  SendLine("\r\n* Keyboard inactivity timeout!", 1);
  DoorExit();
}

void TimeLimitExit() {
  SetTextAttr(12);
  SendLine(TimeLeftText(), 1);
  SendLine("\r\n* Daily time limit has been exceeded!", 1);
  DoorExit();
}

}  // namespace driver
