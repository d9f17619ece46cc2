#pragma once
// What the door does at each step of its start-up (the door's side of startup_steps.h), and the
// looks at its files that the door and --check share, so that both open each file as the door
// does.
#include <cstdint>
#include <string>

#include "door/startup_steps.h"

namespace door {

void DoorBanner(StartupRun& run);
void DoorHome(StartupRun& run);
void DoorConfig(StartupRun& run);
void DoorDropFile(StartupRun& run);
void DoorCaller(StartupRun& run);
void DoorLink(StartupRun& run);
void DoorBbsAlias(StartupRun& run);
void DoorAliasList(StartupRun& run);
void DoorLockedUsers(StartupRun& run);
void DoorLog(StartupRun& run);
void DoorAnsi(StartupRun& run);
void DoorUnfinishedSave(StartupRun& run);
void DoorDatabase(StartupRun& run);
void DoorOpenLink(StartupRun& run);
void DoorSystemLog(StartupRun& run);
void DoorSysopWatch(StartupRun& run);
void DoorSystem(StartupRun& run);
void DoorTitle(StartupRun& run);

// The shared looks. Each ends the program with the run-time error of a file it cannot open.

// HomeDir from --home, else QUVEL.
std::string HomeDirOf(const DoorOptions& options);
// HomeDir + "Brimlet.Cfg", and its size (-1 when missing), opened for reading; a file of the
// configuration's size is read into Config.
std::string ConfigPath();
int32_t ReadConfigFile();
// The drop file: the parameters, the file, the caller's fields and link; DropDir set.
CallerChoice LookAtDropFile(const DoorOptions& options);
// DropDir + "ExitInfo.BBS" and its size (-1 when missing), opened for reading.
std::string ExitInfoPath();
int32_t ExitInfoSize();
// HomeDir + "alias.Cfg"; HomeDir + "NoNote.Cfg" and its size (-1 when missing), opened for
// reading.
std::string AliasListPath();
std::string LockedUsersPath();
int32_t LockedUsersSize();

}  // namespace door
