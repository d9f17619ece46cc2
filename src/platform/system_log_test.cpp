/*
 * Checks facility names in both directions, including upper-case input.
 */
#include "platform/system_log.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(SystemLog, FacilityNames) {
  EXPECT_EQ(ParseSyslogFacility("USER"), SyslogFacility::kUser);
  EXPECT_EQ(ParseSyslogFacility("local7"), SyslogFacility::kLocal7);
  EXPECT_EQ(ParseSyslogFacility("daemon"), SyslogFacility::kDaemon);
  // "kern" and "auth" are real syslog facilities, but the table leaves them out, so they are
  // refused like "local8".
  for (const char* bad : {"", "local8", "kern", "auth"})
    EXPECT_EQ(ParseSyslogFacility(bad), std::nullopt) << bad;
  EXPECT_EQ(SyslogFacilityName(SyslogFacility::kLocal0), "local0");
}

}  // namespace
}  // namespace plat
