#include "platform/watch_protocol.h"

#include <algorithm>
#include <charconv>

namespace plat {
namespace {

// The largest payload of each frame type a side sends; 0 for a type it never sends. A frame's
// smallest payload is checked by the one who acts on it.
std::size_t MaxPayload(uint8_t type, bool fromDoor) {
  if (fromDoor) {
    switch (type) {
      case kWatchStatus: return kWatchStatusMax;
      case kWatchScreen: return kWatchScreenBytes;
      case kWatchRow: return kWatchRowBytes;
      case kWatchCursor: return kWatchCursorBytes;
      case kWatchText:
      case kWatchRefused: return kWatchTextMax;
      default: return 0;
    }
  }
  switch (type) {
    case kWatchKeys: return kWatchKeysMax;
    case kWatchCommand: return 1;
    default: return 0;
  }
}

// A value as one line: line ends and other control bytes would split or forge a field.
std::string LineValue(const std::string& value) {
  std::string out;
  for (char c : value)
    if (static_cast<uint8_t>(c) >= 32 && c != 127) out += c;
  return out;
}

int Number(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string WatchSocketPath(const std::string& dir, int node) {
  std::string d = dir;
  if (!d.empty() && d.back() != '/') d += '/';
  return d + "brimlet-node" + std::to_string(node) + ".sock";
}

bool IsWatchSocketName(std::string_view name) {
  constexpr std::string_view kStart = "brimlet-node", kEnd = ".sock";
  if (name.size() <= kStart.size() + kEnd.size() || !name.starts_with(kStart) ||
      !name.ends_with(kEnd))
    return false;
  const std::string_view digits =
      name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WatchFrameBytes(uint8_t type, std::string_view payload) {
  std::string bytes;
  bytes.reserve(payload.size() + 3);
  bytes += static_cast<char>(type);
  bytes += static_cast<char>(payload.size() & 0xFF);
  bytes += static_cast<char>((payload.size() >> 8) & 0xFF);
  bytes.append(payload);
  return bytes;
}

std::string WatchStatusText(const WatchStatus& s) {
  std::string text =
      "node=" + std::to_string(s.node) + "\ncaller=" + LineValue(s.caller) +
      "\nalias=" + LineValue(s.alias) + "\nlink=" + LineValue(s.link) +
      "\nrate=" + std::to_string(s.rate) + "\nemulation=" + std::to_string(s.emulation) +
      "\ndoing=" + LineValue(s.doing) + "\nleft=" + std::to_string(s.minutesLeft) +
      "\nidle=" + std::to_string(s.idleSeconds) + "\nhome=" + LineValue(s.home) + "\n";
  // A home of a very long path is the one field that may not fit: it is cut, never the frame.
  if (text.size() > kWatchStatusMax) text.resize(kWatchStatusMax);
  return text;
}

WatchStatus ParseWatchStatus(std::string_view text) {
  WatchStatus s;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view name = line.substr(0, eq);
    const std::string value = LineValue(std::string(line.substr(eq + 1)));
    if (name == "node") s.node = Number(value);
    else if (name == "caller") s.caller = value;
    else if (name == "alias") s.alias = value;
    else if (name == "link") s.link = value;
    else if (name == "rate") s.rate = static_cast<uint32_t>(Number(value));
    else if (name == "emulation") s.emulation = Number(value);
    else if (name == "doing") s.doing = value;
    else if (name == "left") s.minutesLeft = Number(value);
    else if (name == "idle") s.idleSeconds = Number(value);
    else if (name == "home") s.home = value;
  }
  return s;
}

bool WatchFrameReader::Feed(const char* bytes, std::size_t n) {
  if (broken_) return false;
  // What has been taken out is dropped first, so the buffer holds at most one frame and the
  // bytes of one read.
  buffer_.erase(0, at_);
  at_ = 0;
  buffer_.append(bytes, n);
  return true;
}

bool WatchFrameReader::Next(uint8_t* type, std::string* payload) {
  if (broken_ || buffer_.size() - at_ < 3) return false;
  const uint8_t t = static_cast<uint8_t>(buffer_[at_]);
  const std::size_t length = static_cast<uint8_t>(buffer_[at_ + 1]) |
                             static_cast<std::size_t>(static_cast<uint8_t>(buffer_[at_ + 2])) << 8;
  const std::size_t max = MaxPayload(t, fromDoor_);
  if (max == 0 || length > max) {
    broken_ = true;
    buffer_.clear();
    at_ = 0;
    return false;
  }
  if (buffer_.size() - at_ - 3 < length) return false;
  *type = t;
  payload->assign(buffer_, at_ + 3, length);
  at_ += 3 + length;
  return true;
}

}  // namespace plat
