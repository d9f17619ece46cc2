#pragma once
// Looking at files without leaving a trace: opening them to read with their access time left
// as it was, and telling whether a file could be written without opening it for writing. The
// door's set-up check uses these; it must change no file, not even a file's times.
#include <string>
#include <string_view>

namespace plat {

class Dos;

// open(2) of path for reading with flags added; while the dos leaves access times, the read
// leaves the file's access time as it was (O_NOATIME, which Linux grants the file's owner; for
// anybody else the file is read as usual).
int OpenToRead(const Dos& dos, const std::string& path, int flags);

// Whether this process could write the file a DOS path names: an existing regular file it may
// write, or a missing one in an existing directory it may write. When it could not, *why says
// what stands in the way ("it is a directory", "no such directory: /srv/bbs", ...).
bool CanWrite(const Dos& dos, std::string_view dosPath, std::string* why);

// Whether this process could put a new file in the place of the one a DOS path names, as a
// file is replaced through a fresh one written beside it: the directory of the file (of the
// file a symbolic link leads to) exists and may be written. *why says why not.
bool CanReplace(const Dos& dos, std::string_view dosPath, std::string* why);

// Whether this process may list and enter the directory a DOS path names (an existing one); when
// not, *why says why ("Permission denied").
bool CanLookIn(const Dos& dos, std::string_view dosDir, std::string* why);

// The user this process runs as, for a line that says whose rights a file lacks: "nobody (uid
// 65534)", or "uid 1234" when the user has no name.
std::string ProcessUser();

// Whether a device (a serial line) exists and may be opened for reading and writing; when not,
// *why says why.
bool CanUseDevice(const std::string& path, std::string* why);

}  // namespace plat
