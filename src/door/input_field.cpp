#include "door/input_field.h"

#include "common/config.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "door/caller_keys.h"
#include "door/carrier_check.h"
#include "door/check_minute.h"
#include "door/door_text.h"
#include "driver/driver.h"
#include "platform/platform.h"

namespace door {

using driver::ClearToEol;
using driver::DriverState;
using driver::InputLine;
using driver::PositionCursor;

using common::Config;
using common::PutText;
using common::SetColour;
using common::UpperCase;
using common::WriteStyled;

namespace {

// Puts a hook on the driver's idle passes for as long as it lives, also when the program ends
// inside the wait.
class KeyWaitHook {
 public:
  explicit KeyWaitHook(void (*hook)()) : saved_(DriverState.OnKeyWait) {
    DriverState.OnKeyWait = hook;
  }
  ~KeyWaitHook() { DriverState.OnKeyWait = saved_; }
  KeyWaitHook(const KeyWaitHook&) = delete;
  KeyWaitHook& operator=(const KeyWaitHook&) = delete;

 private:
  void (*saved_)();
};

}  // namespace

uint8_t HeaderColours() {
  return static_cast<uint8_t>((Config.ColorHeaderText & 0x0F) |
                              ((Config.ColorHeaderBackground & 0x07) << 4));
}

std::string InputField(int width) {
  CheckMinute();
  plat::Screen& screen = plat::Pc().screen();
  const int x = screen.WhereX(), y = screen.WhereY();
  SetColour(HeaderColours());
  PutText(std::string(static_cast<std::size_t>(width > 0 ? width : 0), ' '));
  PositionCursor(x, y);
  CheckCarrier();
  std::string answer;
  {
    // InputLine waits in the driver's GetKey, which does not count the door's time: the carrier,
    // the minutes and the inactivity limit are checked on each of its idle passes.
    KeyWaitHook watch(FieldKeyWait);
    answer = InputLine(static_cast<uint16_t>(width > 0 ? width : 0), false);
  }
  SetColour(15);
  return answer;
}

void ShowPrompt(const std::string& prompt) {
  PutText("\x1b[u");
  ClearToEol();
  WriteStyled(prompt, 255);
}

char ReadChoice(const std::string& choices) {
  for (;;) {
    // AwaitKey takes a local extended key whole and gives 0, which is never a choice.
    const char key = UpperCase(std::string(1, AwaitKey()))[0];
    if (key != 0 && choices.find(key) != std::string::npos) return key;
  }
}

bool AskYesNo(const std::string& prompt) {
  ShowPrompt(prompt);
  return ReadChoice("YN") == 'Y';
}

}  // namespace door
