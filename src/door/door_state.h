#pragma once
// The door's run-time record. The start-up fills it in order (home directory, drop directory,
// the drop files, the configuration, the alias and locked-users lists, the log); after that only
// MinutesLeft, LastMinute and EntryCount change. The configuration itself is the in-memory
// `Config` of the common unit, read whole at start-up. Texts are code page 437 and are stored
// cut to the lengths declared below.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos_file.h"

namespace door {

// Declared lengths of the text fields.
constexpr std::size_t kDoorNameLen = 60, kLastMinuteLen = 35, kBbsAliasLen = 35,
                      kAliasEntryLen = 35;
constexpr std::size_t kMaxAliasEntries = 100;

struct DoorStateRecord {
  std::string HomeDir;     // QUVEL whole, upper-cased; empty or ending in a separator
  std::string DropDir;     // the /D: parameter whole, upper-cased; empty or ending in a separator
  std::string FirstName;   // 60: drop file line 7, normalised
  std::string LastName;    // 60: drop file line 8, normalised
  std::string FullName;    // 60: FirstName, then " " + LastName when LastName is not empty
  std::string Location;    // 60: drop file line 9, normalised
  int16_t PortNumber = 0;  // 0: the caller sits at the local keyboard
  uint16_t ConnectRate = 0;
  int16_t GraphicsMode = 0;  // 0 plain text, 1 ANSI
  uint16_t SecurityLevel = 0;
  int16_t MinutesLeft = 0;    // counted down by CheckMinute
  std::string LastMinute;     // 35: TimeString24 of the last count-down
  std::string BbsAlias;       // 35: from EXITINFO.BBS, or the alias line of DOOR32.SYS or DOOR.SYS
  bool HaveExitInfo = false;  // the BBS gave the alias
  std::string BbsName;        // 60: from the configuration
  std::string SysopName;      // 60: from the configuration
  std::string BulletinBase;   // BulletinFile of the configuration whole, or the product name
  bool MayEnterNote = true;   // false for a caller in the locked-users file
  uint16_t EntryCount = 0;    // note entries started in this call (the menu's E)

  // Unacceptable alias words from alias.Cfg, each at most 35 characters, at most 100 of them.
  // HaveAliasList is false when CheckAlias is off; an empty or missing file gives one empty
  // entry.
  bool HaveAliasList = false;
  std::vector<std::string> AliasList;

  // The activity log, open for appending from StartLog to CloseLog (door_log.h).
  plat::DosFile Log;
};

extern DoorStateRecord DoorState;

// Puts every field back to its value before start-up (closing the log if it is open), so that a
// test can start the door afresh in-process.
void ResetDoorState();

}  // namespace door
