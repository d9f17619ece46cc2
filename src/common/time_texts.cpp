/*
 * Builds clock and date texts with two-digit parts from a single clock reading per call, so the
 * parts of one text agree. Texts from separate calls can fall on either side of a change of minute
 * or day.
 */
#include "common/time_texts.h"

#include "common/string_utils.h"
#include "platform/platform.h"

namespace common {

namespace {

std::string PadTwo(std::string digits) { return digits.size() == 1 ? "0" + digits : digits; }

}  // namespace

std::string TimeString12() {
  const plat::DosDateTime now = plat::Pc().clock().Now();
  int hour = now.hour;
  const bool afternoon = hour > 11;
  // Noon stays 12 while 13 to 23 become 1 to 11, so an hour of 0 is left for midnight alone, which
  // the next test turns into 12.
  if (hour > 12) hour -= 12;
  std::string hourText = IntToStr(static_cast<uint16_t>(hour));
  if (StrToInt(hourText) == 0) hourText = "12";  // midnight
  return PadTwo(hourText) + ":" + PadTwo(IntToStr(static_cast<uint16_t>(now.minute))) +
         (afternoon ? "p" : "a");
}

std::string TimeString24() {
  const plat::DosDateTime now = plat::Pc().clock().Now();
  return PadTwo(IntToStr(static_cast<uint16_t>(now.hour))) + ":" +
         PadTwo(IntToStr(static_cast<uint16_t>(now.minute)));
}

std::string DateString() {
  const plat::DosDateTime now = plat::Pc().clock().Now();
  const std::string year = IntToStr(static_cast<uint16_t>(now.year));
  // The third and fourth characters of the four-digit year.
  const std::string shortYear = year.size() >= 4 ? year.substr(2, 2) : PadTwo(year);
  return PadTwo(IntToStr(static_cast<uint16_t>(now.month))) + "-" +
         PadTwo(IntToStr(static_cast<uint16_t>(now.day))) + "-" + shortYear;
}

}  // namespace common
