#pragma once
// The status line on the local screen, and direct writes into the screen's cells.
#include <cstdint>
#include <string>

namespace driver {

void DrawStatusLine();
void DirectWrite(int column, int row, const std::string& text, uint8_t attr);

}  // namespace driver
