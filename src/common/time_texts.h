#pragma once
// The clock texts stored with notes and put in front of log lines. Each reads the DOS clock
// when it is called.
#include <string>

namespace common {

std::string TimeString12();  // "09:30a", "12:05a" (midnight), "12:00p" (noon), "01:07p"
std::string TimeString24();  // "21:30"
std::string DateString();    // month-day-year, "03-04-94"

}  // namespace common
