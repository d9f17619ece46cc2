/*
 * Lays out the header bar as text, with the product part left and the header text or credit right.
 */
#include "common/header_bar.h"

#include "common/common_unit.h"

namespace common {

const char* const kHeaderCredit = "A Note For Every Caller";

namespace {
constexpr std::size_t kBarWidth = 79, kHeaderRoom = 62;
}

std::string HeaderBarText(const std::string& headerText) {
  std::string bar = " " + ProgramName + " v" + ProgramVersion + " ";
  if (!headerText.empty()) {
    bar += " ";
    // For " Brimlet v0.60 " the sum is 15 + 1 + 62 + 1 = 79; the test keeps the unsigned
    // subtraction from wrapping.
    if (headerText.size() < kHeaderRoom) bar += std::string(kHeaderRoom - headerText.size(), ' ');
    return bar + headerText + " ";
  }
  std::string credit = kHeaderCredit;
  if (bar.size() + credit.size() < kBarWidth)
    bar += std::string(kBarWidth - bar.size() - credit.size(), ' ');
  return bar + credit;
}

}  // namespace common
