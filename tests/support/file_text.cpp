/*
 * Binary mode and the raw stream buffer keep CR LF and NUL bytes intact.
 */
#include "support/file_text.h"

#include <fstream>
#include <sstream>

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  return bytes.str();
}
