#pragma once
// The call's two lines in the machine's log (syslog, through the platform), beside Brimlet.log,
// which keeps its lines as ever. The first says who called and how, once the caller's link is
// open: node, caller, link, character set, minutes left. The second, written however the door
// ends (a refusal and a run-time error as well), says how the call ended, the character set the
// client accepted late when it did, and how long the call lasted; when the call never got as
// far as the first line, the first is written before it with what was known.
#include <optional>
#include <string>

#include "platform/system_log.h"

namespace door {

// The door starts: the call's clock starts, and the log is opened in the facility given.
void StartCallLines(plat::SyslogFacility facility);
// The node the drop file names, when it names one.
void CallNodeIs(std::optional<int> node);
// The caller is on line: the link and the character set as the sysop reads them.
void WriteCallStartLine(const std::string& link, const std::string& charset);
// How the call is ending, told by the way out it takes ("quit", "log off", "carrier lost",
// "inactivity limit", "time expired"); the first told holds.
void CallEnding(const std::string& how);
// The door refuses the caller, and why, in a few words.
void CallRefused(const std::string& why);
// The caller's client accepted this character set late, in the middle of the call.
void CallCharsetLate(const std::string& charset);
// A note was stored.
void CallNoteSaved();
// The program ends with this exit code (and report, when it has one): the second line.
void WriteCallEndLine(int exitCode, const std::string& report);

}  // namespace door
