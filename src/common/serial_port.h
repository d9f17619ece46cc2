#pragma once
// Direct routines for the caller's modem, past the driver's link. Ports are numbered as the
// drop file numbers them: 1 is COM1; 0 is a caller at the local keyboard, with no modem.
#include <string>

namespace common {

bool PortCharReady(int port);  // a received character is waiting (port 0: never)
bool PortCarrier(int port);    // the modem reports carrier (port 0: always)
void PortPurgeOutput(int port);
void PortSendChar(int port, char ch);
void PortSendString(int port, const std::string& text);
void PortSendLine(int port, const std::string& text);  // then CR LF
// Waits for a character from the modem or the local keyboard (the keyboard wins when both
// have one) and returns it; an extended key arrives as 0, then its scan code on the next call.
// When the modem's carrier is gone and no local key is waiting it returns 0 at once, so that
// the caller's carrier check can end the program instead of the wait lasting for ever.
char PortReadChar(int port);
void PortSetDtr(int port, bool raised);
// Lowers DTR for 600 ms, then, while the carrier stays, up to three times "+++" and "ATH0".
// True when the carrier is gone.
bool HangUpModem(int port);

}  // namespace common
