#include "door/input_field.h"

#include "common/config.h"
#include "common/serial_port.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "door/carrier_check.h"
#include "door/check_minute.h"
#include "door/door_state.h"
#include "driver/driver.h"
#include "platform/platform.h"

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
  std::string answer = InputLine(static_cast<uint16_t>(width > 0 ? width : 0), false);
  SetColour(15);
  return answer;
}

void ShowPrompt(const std::string& prompt) {
  PutText("\x1b[u");
  ClearToEol();
  WriteStyled(prompt, 255);
}

char ReadChoice(const std::string& choices) {
  plat::Platform& pc = plat::Pc();
  for (;;) {
    CheckCarrier();
    CheckMinute();
    const int port = DoorState.PortNumber;
    if (!PortCharReady(port) && !pc.keyboard().KeyPressed()) {
      pc.Idle();
      continue;
    }
    const char key = UpperCase(std::string(1, PortReadChar(port)))[0];
    if (key == 0) {
      // The first byte of a local extended key: its scan code must not count as a letter.
      if (pc.keyboard().KeyPressed()) pc.keyboard().TakeKey();
      continue;
    }
    if (choices.find(key) != std::string::npos) return key;
  }
}

bool AskYesNo(const std::string& prompt) {
  ShowPrompt(prompt);
  return ReadChoice("YN") == 'Y';
}
