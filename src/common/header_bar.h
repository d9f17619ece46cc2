#pragma once
// The header bar of the door's screens and of the bulletins, as text.
#include <string>

namespace common {

// The credit at the right end of the header bars (menu, note display, bulletins).
extern const char* const kHeaderCredit;

// The header bar text, 79 columns: " Brimlet v0.60 ", then either one blank, blanks and the
// sysop's header text and one blank (a text of 62 characters or more follows the product part
// after one blank), or, without a header text, blanks and the credit.
std::string HeaderBarText(const std::string& headerText);

}  // namespace common
