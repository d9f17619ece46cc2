#pragma once
// A directory of the fuzz process's own for the readers that take a file: made once, in memory
// where the machine has /dev/shm, and removed when the process ends. Each input is written to
// the file it stands for, replacing the previous one.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim/sim_platform.h"

class ScratchDir {
 public:
  static ScratchDir& Get() {
    static ScratchDir dir;
    return dir;
  }
  const std::string& Path() const { return path_; }  // ends in "/"
  std::string Put(const std::string& name, const uint8_t* data, std::size_t size) {
    const std::string file = path_ + name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
  }
  sim::SimPlatform& Pc() { return pc_; }

 private:
  ScratchDir() {
    std::string tmpl = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    tmpl += "/brim_fuzz.XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) abort();
    path_ = tmpl + "/";
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string path_;
  sim::SimPlatform pc_;
};
