#include "door/bbsdev_drp.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/string_utils.h"
#include "door/door_state.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos/text_file.h"
#include "platform/platform.h"

namespace door {

using common::LowerCase;

namespace {

// UTF-8 takes up to four bytes a character: room for the longest name the door keeps, and
// bounded all the same.
constexpr std::size_t kLineBytes = 1024;
// What the door holds as minutes left: a caller without a limit gets the most it can count.
constexpr int kNoLimitMinutes = 32767;
// Shown of a field that cannot be read: enough to recognise it.
constexpr std::size_t kShownChars = 40;

// A strict decoding: every character well-formed UTF-8 and one that code page 437 has.
struct Decoded {
  std::string cp437;
  std::string error;       // empty when the whole text was decoded
  bool malformed = false;  // the error is a byte that is no UTF-8, not a character CP437 lacks
};

Decoded Cp437FromUtf8(const std::string& text) {
  Decoded d;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int more = 0;
    char32_t cp = lead, least = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3, cp = lead & 0x07, least = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0x80) {
      d.error = "is not UTF-8";
      d.malformed = true;
      return d;
    }
    if (more > 0 && i + static_cast<std::size_t>(more) >= text.size()) {
      d.error = "is not UTF-8";
      d.malformed = true;
      return d;
    }
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        d.error = "is not UTF-8";
        d.malformed = true;
        return d;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      d.error = "is not UTF-8";
      d.malformed = true;
      return d;
    }
    const int byte = plat::UnicodeToCp437(cp);
    if (byte < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      d.error = std::string("holds ") + code + ", a character code page 437 does not have";
      return d;
    }
    d.cp437 += static_cast<char>(byte);
    i += static_cast<std::size_t>(more) + 1;
  }
  return d;
}

// A field as the sysop reads it in a refusal: in code page 437 as far as it decodes, every
// control or undecodable byte a "?", cut short when long.
std::string Shown(const std::string& text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size() && shown.size() < kShownChars;) {
    std::size_t len = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xC2 && lead <= 0xF4) len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    Decoded d = Cp437FromUtf8(text.substr(i, len));
    if (d.malformed) len = 1;
    const char c = d.error.empty() ? d.cp437[0] : '?';
    shown += static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c;
    i += len;
  }
  if (shown.size() >= kShownChars && text.size() > kShownChars) shown += "...";
  return "\"" + shown + "\"";
}

std::string LineIs(int line, const std::string& text) {
  return "line " + std::to_string(line) + " is " + Shown(text);
}

bool IsDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number of at most nine digits, or none.
std::optional<long> WholeNumber(const std::string& text) {
  if (!IsDigits(text) || text.size() > 9) return std::nullopt;
  return std::stol(text);
}

bool Is(const std::string& text, const char* word) { return LowerCase(text) == word; }

// IBM437 and UTF-8 by their IANA names and aliases, in any letter case as IANA compares them.
std::optional<plat::CallerCharset> CharsetNamed(const std::string& name) {
  const std::string n = LowerCase(name);
  if (n == "ibm437" || n == "cp437" || n == "437" || n == "cspc8codepage437")
    return plat::CallerCharset::kCp437;
  if (n == "utf-8" || n == "csutf8") return plat::CallerCharset::kUtf8;
  return std::nullopt;
}

int Digits(const std::string& text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

// Fills f from the lines of a file of the right version and length; false with f.Unusable set
// at the first field the door cannot use.
bool TakeLines(const std::vector<std::string>& lines, int64_t nowSeconds, DropFields& f) {
  auto unusable = [&f](std::string why) {
    f.Unusable = std::move(why);
    return false;
  };
  const std::string& comm = lines[1];
  const std::string& param = lines[2];
  const Decoded commText = Cp437FromUtf8(comm);
  if (Is(comm, "local")) {
    f.PortLine = "COM0";
  } else if (Is(comm, "stdio")) {
    f.PortLine = "COM1";
  } else if (Is(comm, "socket")) {
    std::optional<long> fd = WholeNumber(param);
    if (!fd) return unusable(LineIs(3, param) + ", not the socket's descriptor number");
    f.PortLine = "COM1";
    f.SocketHandle = static_cast<int>(*fd);
  } else if (!comm.empty() && commText.error.empty() &&
             std::none_of(comm.begin(), comm.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; })) {
    // A serial line or a link of another kind: the door cannot open it from what the file
    // says, but serves the caller on the link the sysop names.
    f.PortLine = "COM1";
    f.OtherLink = commText.cp437;
  } else {
    return unusable(LineIs(2, comm) + ", not local, stdio, socket or a serial line's type");
  }

  Decoded alias = Cp437FromUtf8(lines[3]);
  if (!alias.error.empty()) return unusable("line 4 (the caller's alias) " + alias.error);
  const std::string name = TrimBlanks(alias.cp437);
  if (name.empty()) return unusable("line 4 (the caller's alias) is empty");
  SplitRealName(name, f.FirstName, f.LastName);
  f.Alias = CutText(name, kBbsAliasLen);
  f.NamesAsGiven = true;

  const std::string& ansi = lines[7];
  if (Is(ansi, "y")) f.GraphicsMode = 1;
  else if (Is(ansi, "n")) f.GraphicsMode = 0;
  else return unusable(LineIs(8, ansi) + ", not Y or N (ANSI)");

  const std::string& off = lines[10];
  if (off.empty()) {
    f.MinutesLine = std::to_string(kNoLimitMinutes);
  } else {
    std::optional<int64_t> offSeconds = Rfc3339Seconds(off);
    if (!offSeconds)
      return unusable(LineIs(11, off) +
                      ", not a time as 2025-01-15T15:15:00-05:00 or empty (no limit)");
    const int64_t minutes =
        std::clamp<int64_t>((*offSeconds - nowSeconds) / 60, 0, kNoLimitMinutes);
    f.MinutesLine = std::to_string(minutes);
  }

  f.Charset = CharsetNamed(lines[11]);
  if (!f.Charset)
    return unusable(LineIs(12, lines[11]) +
                    ", a character set the door does not speak (IBM437 or UTF-8)");

  const std::string& level = lines[16];
  if (Is(level, "sysop")) {
    f.Level = DropFields::NamedLevel::kSysop;
  } else if (Is(level, "cosysop")) {
    f.Level = DropFields::NamedLevel::kCosysop;
  } else {
    std::optional<long> number = WholeNumber(level);
    if (!number || *number > 0xFFFF)
      return unusable(LineIs(17, level) + ", not sysop, cosysop or a level from 0 to 65535");
    f.SecurityLevel = static_cast<uint16_t>(*number);
  }
  if (std::optional<long> node = WholeNumber(lines[17]); node && *node > 0)
    f.Node = static_cast<int>(*node);
  return true;
}

}  // namespace

std::optional<int64_t> Rfc3339Seconds(const std::string& text) {
  // 2025-01-15T15:15:00 then an optional fraction, then Z or +hh:mm / -hh:mm.
  const std::string& t = text;
  auto digitsAt = [&t](std::size_t at, std::size_t count) {
    if (at + count > t.size()) return false;
    for (std::size_t i = at; i < at + count; ++i)
      if (t[i] < '0' || t[i] > '9') return false;
    return true;
  };
  if (!digitsAt(0, 4) || t.size() < 20 || t[4] != '-' || !digitsAt(5, 2) || t[7] != '-' ||
      !digitsAt(8, 2) || (t[10] != 'T' && t[10] != 't' && t[10] != ' ') || !digitsAt(11, 2) ||
      t[13] != ':' || !digitsAt(14, 2) || t[16] != ':' || !digitsAt(17, 2))
    return std::nullopt;
  const int year = Digits(t, 0, 4), month = Digits(t, 5, 2), day = Digits(t, 8, 2);
  const int hour = Digits(t, 11, 2), minute = Digits(t, 14, 2), second = Digits(t, 17, 2);
  static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] ||
      (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  std::size_t i = 19;
  if (i < t.size() && t[i] == '.') {
    ++i;
    const std::size_t from = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == from) return std::nullopt;
  }
  int64_t offset = 0;
  if (i < t.size() && (t[i] == 'Z' || t[i] == 'z')) {
    ++i;
  } else if (i < t.size() && (t[i] == '+' || t[i] == '-') && digitsAt(i + 1, 2) &&
             i + 3 < t.size() && t[i + 3] == ':' && digitsAt(i + 4, 2)) {
    const int hours = Digits(t, i + 1, 2), minutes = Digits(t, i + 4, 2);
    if (hours > 23 || minutes > 59) return std::nullopt;
    offset = (hours * 60 + minutes) * 60 * (t[i] == '-' ? -1 : 1);
    i += 6;
  } else {
    return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  // A leap second counts as the second after it: the door's minutes do not see it.
  return plat::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second -
         offset;
}

std::optional<DropFields> ReadBbsdev(const std::string& path, int64_t nowSeconds) {
  // One line more than the file has, to find a file that is longer.
  std::optional<std::vector<std::string>> read =
      plat::ReadTextLines(plat::Pc().dos(), path, kBbsdevLines + 1, kLineBytes);
  if (!read) return std::nullopt;
  const std::vector<std::string>& lines = *read;
  DropFields f;
  f.LinesFound = static_cast<int>(lines.size());
  const std::string version = lines.empty() ? "" : lines[0];
  if (version != kBbsdevVersion) {
    f.Unusable = (lines.empty() ? std::string("it is empty") : LineIs(1, version)) +
                 ": the door reads BBSDEV.DRP of version " + kBbsdevVersion + " only";
    return f;
  }
  if (f.LinesFound != kBbsdevLines) {
    f.Unusable = std::string("it holds ") + (f.LinesFound > kBbsdevLines ? "more than " : "") +
                 std::to_string(std::min(f.LinesFound, kBbsdevLines)) + " lines; version " +
                 kBbsdevVersion + " has exactly " + std::to_string(kBbsdevLines);
    return f;
  }
  TakeLines(lines, nowSeconds, f);
  return f;
}

}  // namespace door
