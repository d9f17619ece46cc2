#include "common/display_adapter.h"

#include "platform/platform.h"

namespace common {

// The machine is a colour VGA: both questions answer yes, and the blink switch is the one the
// EGA and later adapters have.
bool IsColourAdapter() { return true; }
bool IsEgaOrBetter() { return true; }
void SetBlink(bool blinking) { plat::Pc().screen().SetBlinkEnabled(blinking); }

}  // namespace common
