#pragma once
// Output to both sides: the caller's link and the local screen.
#include <cstdint>
#include <string>

namespace driver {

void SendRaw(const std::string& text);
void SendLine(const std::string& text, int count);
void SendRemote(const std::string& text, int count);
void DisplayText(const std::string& text, int count);
void MoveCursor(int n, char direction);
void EraseBack(int n);
void ClearScreen();
void ClearToEol();
void PositionCursor(int x, int y);
void SetTextAttr(uint8_t attr);
void SetTextFg(uint8_t colour);
void SetTextBg(uint8_t colour);

}  // namespace driver
