/*
 * Prints the findings of a check run and words the advice that goes with them. Say and Stops print
 * their lines at once; Stops also keeps its text if it is the first, and End picks the verdict and
 * the exit code by whether one was kept. The remaining functions only build text, with names from
 * the file system turned into the screen's code page on the way.
 */
#include "door/check_report.h"

#include <algorithm>

#include "door/door_text.h"
#include "platform/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_access.h"
#include "platform/platform.h"

namespace door {

void CheckReport::Say(const std::string& what, const std::string& found) {
  std::string label = what + ":";
  // Pads to 16 columns but leaves at least one blank: a label of 5 characters gains 11, one of 20
  // becomes 21.
  label.resize(std::max<std::size_t>(label.size() + 1, 16), ' ');
  SayLocal(label + found);
}

void CheckReport::Stops(const std::string& what, const std::string& found) {
  Say(what, found);
  if (!firstReason_) firstReason_ = what + ": " + found;
}

void CheckReport::End() {
  if (firstReason_) {
    SayLocal("The door would not serve this caller. First reason: " + *firstReason_);
    throw plat::ProgramExit{1};
  }
  SayLocal("The door would serve this caller.");
  throw plat::ProgramExit{0};
}

std::string OnDisk(const std::string& dosPath) {
  try {
    return ShownText(plat::Pc().dos().Resolve(dosPath));
  } catch (const plat::RunError&) {
    return ShownText(dosPath);  // a folder on the way that cannot be read: the name as given
  }
}

namespace {

// The character a UTF-8 sequence at text[i] starts, and its length; none when the bytes there
// are no well-formed character.
std::optional<char32_t> DecodeAt(const std::string& text, std::size_t i, std::size_t* length) {
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  std::size_t more = 0;
  char32_t code = 0, least = 0;
  // Here least is the smallest code that needs this many bytes, kept for the overlong test below.
  if (lead >= 0xC2 && lead <= 0xDF) more = 1, code = lead & 0x1F, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) more = 2, code = lead & 0x0F, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) more = 3, code = lead & 0x07, least = 0x10000;
  else return std::nullopt;
  // The last byte needed is at i + more, so a sequence cut short by the end of the text is refused
  // before it is read.
  if (i + more >= text.size()) return std::nullopt;
  for (std::size_t k = 1; k <= more; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Refuses overlong forms, surrogates and codes past the Unicode range: E0 80 AF decodes to 0x2F,
  // below its least of 0x800.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  *length = more + 1;
  return code;
}

}  // namespace

std::string ShownText(const std::string& utf8) {
  std::string shown;
  for (std::size_t i = 0; i < utf8.size();) {
    const uint8_t b = static_cast<uint8_t>(utf8[i]);
    if (b >= 0x20 && b < 0x7F) {
      shown += utf8[i++];
      continue;
    }
    // A refused sequence leaves length at 1, so only its first byte becomes "?" and the next is
    // tried afresh: E9 followed by "ab" shows as "?ab".
    std::size_t length = 1;
    const std::optional<char32_t> code = b < 0x80 ? std::nullopt : DecodeAt(utf8, i, &length);
    const int cp437 = code ? plat::UnicodeToCp437(*code) : -1;
    // Control bytes are no part of a name a sysop can type: shown as "?" like the rest.
    shown += cp437 >= 0x7F ? static_cast<char>(cp437) : '?';
    i += length;
  }
  return shown;
}

std::string WhatToDo(const plat::RunError& error) {
  const std::string path = OnDisk(error.file());
  const std::string user = plat::ProcessUser();
  // Tested before the error code, so that a directory in the file's place is not answered with
  // advice on rights.
  if (plat::Pc().dos().DirExists(error.file()))
    return path + " is a directory where the door expects a file: move it aside";
  if (error.code() == plat::kErrAccessDenied) {
    switch (error.access()) {
      case plat::FileAccess::kOpeningToRead:
        return path + " cannot be read as user " + user + ": " + error.reason() +
               "; make it readable by the user the BBS runs doors as";
      case plat::FileAccess::kOpeningToWrite:
        return path + " cannot be opened for reading and writing as user " + user + ": " +
               error.reason() + "; make it readable and writable by the user the BBS runs doors as";
      case plat::FileAccess::kOther: break;
    }
  }
  // An access denial of kind kOther also ends up here, and gets its reason without advice on
  // rights.
  if (!error.reason().empty()) return path + ": " + error.reason();
  return error.Report();
}

std::string CannotLookIn(const std::string& shownPath, const std::string& why) {
  return shownPath + " cannot be read as user " + plat::ProcessUser() + ": " + why +
         "; make it readable by the user the BBS runs doors as";
}

std::string CannotWrite(const std::string& shownPath, const std::string& why) {
  // A folder that is not there is no matter of rights.
  if (why.rfind("no such directory", 0) == 0)
    return shownPath + " cannot be written: " + ShownText(why);
  return shownPath + " cannot be written as user " + plat::ProcessUser() + ": " + why +
         "; make it writable by the user the BBS runs doors as";
}

}  // namespace door
