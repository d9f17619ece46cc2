#pragma once
// The lines of brimlet --check: one or more for each step of the start-up, each saying what was
// looked at and what was found, and at the end whether the door would serve the caller. The
// steps are walked in the door's order, so the first step that would stop the door is the
// first reason given.
#include <optional>
#include <string>

#include "platform/dos/errors.h"

namespace door {

class CheckReport {
 public:
  // The step whose lines follow: its label is theirs unless a line names another.
  void Begin(const char* what) { what_ = what; }

  // A line: what was looked at, and what was found.
  void Say(const std::string& found) { Say(what_, found); }
  void Say(const std::string& what, const std::string& found);
  // A line that names what would stop the door.
  void Stops(const std::string& found) { Stops(what_, found); }
  void Stops(const std::string& what, const std::string& found);

  // The last line; ends the program with exit code 0 when the door would serve the caller and
  // 1 when not.
  [[noreturn]] void End();

 private:
  std::string what_;
  std::optional<std::string> firstReason_;
};

// A DOS path as the file system spells it, for the sysop to find it: every existing part as
// it is on the disk, the rest as given; shown as ShownText shows it.
std::string OnDisk(const std::string& dosPath);

// A name from the file system (UTF-8, as Linux names are) shown on the local screen, which
// holds code page 437: each character as the CP437 character it is, "?" for one CP437 lacks
// and for a byte that is no UTF-8.
std::string ShownText(const std::string& utf8);

// What a run-time error met at a step means to the sysop, and what to do about it: "cannot be
// read as user nobody (uid 65534): Permission denied; make it readable by the user the BBS
// runs doors as", "line 11 is 'abc', not a number".
std::string WhatToDo(const plat::RunError& error);

// Why a directory the door looks in cannot be read (CanLookIn's why), and what to do.
std::string CannotLookIn(const std::string& shownPath, const std::string& why);

// Why a file the door writes cannot be written (CanWrite's why), and what to do.
std::string CannotWrite(const std::string& shownPath, const std::string& why);

}  // namespace door
