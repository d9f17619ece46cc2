#pragma once

namespace common {

// The display adapter as BrimSet asks about it. The PC here is a colour VGA.

bool IsColourAdapter();
bool IsEgaOrBetter();
// True: attribute bit 7 blinks; false: it selects bright backgrounds.
void SetBlink(bool blinking);

}  // namespace common
