#pragma once
// The machine's own log (syslog(3)): a few lines a program leaves for the sysop who reads the
// system's log or, under systemd, the journal, beside the files a Part writes. The lines go with
// the ident "brimlet" and the priority LOG_INFO, in the facility the sysop chose (LOG_USER unless
// told otherwise). Nothing waits for a log daemon, and without one the lines are lost in silence.
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class SyslogFacility {
  kUser,
  kDaemon,
  kLocal0,
  kLocal1,
  kLocal2,
  kLocal3,
  kLocal4,
  kLocal5,
  kLocal6,
  kLocal7
};

// "user", "daemon", "local0" ... "local7", in any letter case; nothing for anything else.
std::optional<SyslogFacility> ParseSyslogFacility(std::string_view name);
// "user", "daemon", "local0" ...: as the sysop names it.
std::string SyslogFacilityName(SyslogFacility facility);

// The real machine's log. Open() names the ident and the facility; Write() sends one line of
// code page 437 text (as every text above the platform is) in UTF-8.
void OpenSyslog(const std::string& ident, SyslogFacility facility);
void WriteSyslog(const std::string& cp437Line);
// Where the lines go, for --check: the log socket, and whether a daemon listens there.
std::string SyslogPlace();

}  // namespace plat
