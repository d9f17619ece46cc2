#pragma once
// The two file tests every program makes before it opens a file.
#include <cstdint>
#include <string>

namespace common {

// True when exactly this path names an existing file: no search path, and a name with
// wildcard characters never matches; a directory is not a file.
bool FileExists(const std::string& path);

// How a program uses the file it sizes. A file it writes is opened for reading and writing (DOS
// open mode 66), so that one it could not write (read-only, say) ends the program with the
// run-time error before any work depends on it. A file it only reads is opened for reading:
// a BBS that runs the door as another user, or a sysop who marks a file read-only, is no fault.
enum class FileUse { kReadWrite, kReadOnly };

// The size of the file in bytes, or -1 when FileExists is false. Every DOS error while opening
// or sizing it ends the program with the run-time error.
int32_t FileSizeOf(const std::string& path, FileUse use = FileUse::kReadWrite);

}  // namespace common
