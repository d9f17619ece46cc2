/*
 * Builds a temporary home for a door: a default configuration in the home itself and a caller's
 * drop file in a directory below it. The constructor writes both, and tests then replace the
 * configuration, add node directories or read back files the door left.
 */
#include "support/door_home.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/file_text.h"

using formats::ConfigBytes;
using formats::ConfigRecord;
using formats::DefaultConfigRecord;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace

void WriteDorinfo(const std::string& dir, const std::string& port, const std::string& rate,
                  const std::string& first, const std::string& last, const std::string& security) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> lines = {
      "TEST BBS", "SYSOP",           "NAME", port,     rate, "0", first,
      last,       "SPRINGFIELD, IL", "1",    security, "45"};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteFile(dir + "/DORINFO1.DEF", text);
}

DoorHome::DoorHome(const std::string& port, const std::string& rate, const std::string& prefix)
    : made(prefix) {
  drop = dir + "/drop";
  // An edit that changes nothing writes the plain defaults.
  EditConfig([](ConfigRecord&) {});
  WriteDorinfo(drop, port, rate, "JOHN", "DOE", "100");
}

// Each call starts from the defaults, so changes made by an earlier call are lost unless edit
// makes them again.
void DoorHome::EditConfig(const std::function<void(ConfigRecord&)>& edit) const {
  ConfigRecord config = DefaultConfigRecord("Brimlet", "0.60", "test");
  edit(config);
  ConfigBytes bytes = config.ToBytes();
  WriteFile(dir + "/Brimlet.Cfg", std::string(bytes.begin(), bytes.end()));
}

std::string DoorHome::NodeDrop(int node, const std::string& first, const std::string& last,
                               const std::string& security) {
  // Node 2 gets dir/node2, which goes when the home is removed.
  std::string path = dir + "/node" + std::to_string(node);
  WriteDorinfo(path, "COM1", "38400 BAUD,N,8,1", first, last, security);
  return path;
}

std::string DoorHome::Read(const std::string& name) const { return FileBytes(dir + "/" + name); }

std::string DoorHome::Log() const { return Read("Brimlet.log"); }
