#pragma once
// A whole file as bytes, for tests that compare what a program wrote.
#include <string>

// The file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);
