/*
 * Sends code page 437 lines to syslog(3) as UTF-8, under a facility the user picks by name. One
 * table serves parsing, naming and opening, so the three agree on which facilities exist.
 * OpenSyslog sets the ident and facility for the whole process, and later WriteSyslog calls rely
 * on them.
 */
#include "platform/system_log.h"

#include <sys/stat.h>
#include <syslog.h>

#include <array>
#include <cctype>

#include "platform/cp437.h"

namespace plat {
namespace {

struct Facility {
  SyslogFacility facility;
  const char* name;
  int code;
};

// Names stand in lower case because the parser lowers its input before comparing.
constexpr std::array<Facility, 10> kFacilities = {{
    {SyslogFacility::kUser, "user", LOG_USER},
    {SyslogFacility::kDaemon, "daemon", LOG_DAEMON},
    {SyslogFacility::kLocal0, "local0", LOG_LOCAL0},
    {SyslogFacility::kLocal1, "local1", LOG_LOCAL1},
    {SyslogFacility::kLocal2, "local2", LOG_LOCAL2},
    {SyslogFacility::kLocal3, "local3", LOG_LOCAL3},
    {SyslogFacility::kLocal4, "local4", LOG_LOCAL4},
    {SyslogFacility::kLocal5, "local5", LOG_LOCAL5},
    {SyslogFacility::kLocal6, "local6", LOG_LOCAL6},
    {SyslogFacility::kLocal7, "local7", LOG_LOCAL7},
}};

// openlog() keeps the pointer it is given: the ident must outlive every line.
std::string ident;

}  // namespace

std::optional<SyslogFacility> ParseSyslogFacility(std::string_view name) {
  std::string lower(name);
  // tolower is undefined for negative values, which a plain char above 0x7F can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Facility& f : kFacilities)
    if (lower == f.name) return f.facility;
  return std::nullopt;
}

std::string SyslogFacilityName(SyslogFacility facility) {
  for (const Facility& f : kFacilities)
    if (f.facility == facility) return f.name;
  return "user";
}

void OpenSyslog(const std::string& name, SyslogFacility facility) {
  // Stays in force when the facility is not in the table.
  int code = LOG_USER;
  for (const Facility& f : kFacilities)
    if (f.facility == facility) code = f.code;
  // Must come before ident changes: the open log still points into the old string's buffer, which
  // the assignment may free.
  closelog();
  ident = name;
  // No LOG_CONS: a door's console may be the caller's screen.
  openlog(ident.c_str(), LOG_PID, code);
}

void WriteSyslog(const std::string& cp437Line) {
  std::string utf8;
  for (char c : cp437Line) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b >= 0x20 && b < 0x7F) utf8 += c;
    else if (b >= 0x80) AppendUtf8(utf8, Cp437ToUnicode(b));
    // a control byte is no part of a log line
  }
  // The line goes in as an argument, so a "%" in it is printed and not read as a format.
  syslog(LOG_INFO, "%s", utf8.c_str());
}

std::string SyslogPlace() {
  struct stat st {};
  if (stat("/dev/log", &st) == 0 && S_ISSOCK(st.st_mode)) return "/dev/log";
  return "/dev/log, where no log daemon listens now: the lines are lost until one does";
}

}  // namespace plat
