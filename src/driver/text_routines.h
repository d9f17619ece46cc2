#pragma once
// Small text routines used throughout the driver.
#include <cstdint>
#include <string>

namespace driver {

std::string DecimalText(int32_t n);
std::string TwoDigits(int32_t n);
std::string PadRight(const std::string& text, int width);
std::string Replicate(const std::string& text, int count);

}  // namespace driver
