#pragma once
// The activity log, HomeDir + "Brimlet.log": a text file of CR LF lines in code page 437, for
// the sysop to read. Every line but the head starts with a time stamp, HH:MM + " <> " + MM-DD-YY.
//
//   head (written once, when the file is new):
//     " Brimlet Logfile created on 03-04-94 at 09:30" CR LF, 79 x "═" CR LF
//   every run:
//     79 x "─" CR LF, "09:30 <> 03-04-94: John Doe ran Brimlet" CR LF
//   then one line per event, e.g. "09:31 <> 03-04-94: John Doe browsed current note".
//
// Several nodes may share a home directory and so the log: each line goes out with one write
// at the end of the file under an exclusive advisory lock, so lines never interleave, and the
// head is written under the same lock only by the node that finds the file empty. Every line
// is on the disk before the call returns, so a call that ends abnormally keeps its lines. A
// write that fails part-way (a full disk) is cut back, so the log never holds part of a line.
//
// The log is for people who read it on a terminal: the texts written into it lose every
// control byte (ESC, BEL, ... and DEL), so nothing in a caller's name or answers can work the
// sysop's terminal; only the line ends are CR LF.
#include <string>
#include <vector>

namespace door {

// Creates the log with its head when it does not exist, opens it for appending (DoorState.Log)
// and writes the separator and the "ran" line.
void StartLog();

// Writes time + " <> " + date + text and a line end. The text starts with ": ". Once the log
// has been closed (the program is ending), nothing more is written.
void LogLine(const std::string& text);

// Writes a line for each text, as LogLine does, with one write: all of them or none.
void LogLines(const std::vector<std::string>& texts);

// Writes time + " <> " + date + ": " + FullName + event, e.g. event " browsed current note".
void LogCallerLine(const std::string& event);

// Closes the log (the menu's quit and hang-up paths). Safe when it is not open.
void CloseLog();

}  // namespace door
