#pragma once
// The BBS's drop files.
//
// DORINFO1.DEF: a text file of 12 lines (CR LF or LF line ends; a last line without one; lines
// after the 12th are ignored):
//    1 BBS name (unused)          7 caller's first name (60)
//    2 sysop first name (unused)  8 caller's last name (60)
//    3 sysop last name (unused)   9 caller's location (60)
//    4 port, "COM2" (35)         10 graphics mode: 0 plain, 1 ANSI, above 1 counts as 1
//    5 "19200 BAUD,N,8,1" (35)   11 security level
//    6 network flag (unused)     12 minutes left (80)
// Lines 10 and 11 must start with a number (leading blanks allowed; what follows it is
// skipped); anything else is the run-time error "Invalid numeric format".
//
// EXITINFO.BBS (RemoteAccess 2.0x): 2363 bytes; only the caller's alias is taken from it, the
// length-prefixed string of at most 35 characters at offset 507.
//
// DOOR32.SYS, DOOR.SYS and BBSDEV.DRP (door32_sys.h, door_sys.h, bbsdev_drp.h) fill the same
// fields, in the form DORINFO1.DEF gives them, so that the door treats every caller alike.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/link/caller_charset.h"

namespace door {

constexpr int kDorinfoLines = 12;
// No line of a drop file holds a field longer than this (DORINFO1.DEF's minutes line).
constexpr std::size_t kDropLineBytes = 80;
constexpr int64_t kExitInfoSize = 2363;
constexpr std::size_t kExitInfoAliasOffset = 507;

struct DropFields {
  std::string PortLine;   // line 4, at most 35 characters
  std::string RateLine;   // line 5, at most 35
  std::string FirstName;  // line 7, at most 60, as written
  std::string LastName;   // line 8, at most 60
  std::string Location;   // line 9, at most 60
  int16_t GraphicsMode = 0;
  uint16_t SecurityLevel = 0;
  std::string MinutesLine;  // line 12, at most 80
  int LinesFound = 0;       // lines the file holds (a file with fewer than it needs is refused)

  // What only the other drop files carry.
  std::optional<std::string> Alias;  // the caller's alias as the BBS knows it, at most 35
  std::optional<int> SocketHandle;   // the descriptor the BBS says the caller is on
  // The node the BBS runs the caller on: DOOR32.SYS line 11, DOOR.SYS line 4, the x of a
  // DORINFOx.DEF (1 to 9, A = 10 ...).
  std::optional<int> Node;
  // A name the BBS hands over in mixed case is the caller's own spelling ("John O'Reilly") and
  // is kept; DORINFO1.DEF's names, written in one case by many packages, are always normalised.
  bool NamesAsGiven = false;

  // What only BBSDEV.DRP carries.
  enum class NamedLevel { kNone, kSysop, kCosysop };
  NamedLevel Level = NamedLevel::kNone;        // a level by rank: SecurityLevel is not its level
  std::optional<plat::CallerCharset> Charset;  // the caller's character set, as the BBS says
  std::optional<std::string> OtherLink;        // a comm type the door serves only through --link
  std::optional<std::string> Unusable;         // why the door cannot start from the file, one line
  std::optional<int> CommType;                 // DOOR32.SYS line 1: 0 local, 1 serial, 2 telnet
};

// The security level of a caller whose drop file names a rank instead of a number: the sysop's
// level for the sysop, the level just below it for a co-sysop (a trusted caller, yet not one who
// may sign as the sysop); fields.SecurityLevel otherwise.
uint16_t LevelOf(const DropFields& fields, uint16_t sysopSecurity);

// The DORINFO file the door reads in dropDir: "Dorinfo1.Def" when there is one, otherwise the
// only DORINFOx.DEF there (x a digit or a letter, as BBS packages number their nodes); none
// when there is neither or several.
std::optional<std::string> FindDorinfo(const std::string& dropDir);
// The names of the DORINFOx.DEF files in dropDir, as the directory spells them, sorted.
std::vector<std::string> DorinfoFiles(const std::string& dropDir);

// Reads the fields of a DORINFO file; LinesFound tells whether all 12 lines were there. None
// when the file is missing or is not a regular file (a FIFO or a device in its place). A
// last-name line that repeats the first-name line (a BBS package that writes the caller's one
// name twice) is read as empty.
std::optional<DropFields> ReadDorinfo(const std::string& path);

// The alias of a 2363-byte EXITINFO.BBS; call only for a file of that size.
std::string ReadExitInfoAlias(const std::string& path);

// A name or place from the BBS without its control bytes: an escape sequence in a caller's name
// would otherwise reach every later caller's screen through the bulletin (a window title, the
// clipboard), and the sysop's terminal through the log.
std::string WithoutControls(std::string text);

// True when the text holds both upper-case and lower-case letters: a name the caller spelt.
bool IsMixedCase(const std::string& text);
// "McDONALD" becomes "Mcdonald": lower case, the first character upper case.
std::string NormaliseName(const std::string& name);
// "NEW YORK, NY" becomes "New York, Ny": lower case, upper case first and after every blank.
std::string NormaliseLocation(const std::string& location);
// FirstName and LastName joined by a blank; FirstName alone when LastName is empty (BBS
// packages that put an alias on line 7 leave line 8 empty). At most 60 characters.
std::string JoinFullName(const std::string& first, const std::string& last);
// The port of line 4: its fourth character read as a number (COM0 gives 0, local mode).
int16_t PortFromLine(const std::string& portLine);
// The minutes of line 12, read as a number and held at the limits of the 16-bit field: 99999
// minutes are 32767, never a count that wraps below zero and ends the call at once.
int16_t MinutesFromLine(const std::string& minutesLine);
// The rate of line 5: the text before its first blank read as a number, taken unsigned; a rate
// beyond the field (115200) gives its largest value.
uint16_t RateFromLine(const std::string& rateLine);

// Shared by the readers of every drop file.
// text cut to max characters.
std::string CutText(const std::string& text, std::size_t max);
// text without the blanks at its start and end.
std::string TrimBlanks(const std::string& text);
// A number line as DORINFO1.DEF's graphics and security lines are read: leading blanks, an
// optional sign and digits, whatever follows skipped; kept to 16 bits. Line lineNumber (from 1)
// of lines; one that does not start with a number is the run-time error "Invalid numeric
// format" on path, its reason naming the line and what it holds.
int32_t ReadNumberLine(const std::vector<std::string>& lines, int lineNumber,
                       const std::string& path);
// A real name split at its first blank into first and last name, each cut to 60 characters;
// blanks around the name are not part of it.
void SplitRealName(const std::string& name, std::string& first, std::string& last);

}  // namespace door
