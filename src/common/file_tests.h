#pragma once
// The two file tests every program makes before it opens a file.
#include <cstdint>
#include <string>

// True when exactly this path names an existing file: no search path, and a name with
// wildcard characters never matches; a directory is not a file.
bool FileExists(const std::string& path);

// The size of the file in bytes, or -1 when FileExists is false. The file is opened for
// reading and writing, so one that exists but cannot be opened that way (read-only, say) ends
// the program with the run-time error, like every other DOS error here.
int32_t FileSizeOf(const std::string& path);
