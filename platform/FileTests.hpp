// What a path names, links followed. Both are false for a path the process cannot look up.
#pragma once

#include <string>

// Any existing entry: a file, a folder, a device, a FIFO.
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
bool IsRegularFile(const std::string& path);

// Whether this process may make and remove entries in folder (its real user's rights).
bool MayWriteInto(const std::string& folder);
// The path itself is a symbolic link, whatever it leads to.
bool IsLink(const std::string& path);
// When the entry was last modified, in nanoseconds since the epoch; false when it cannot be
// looked up.
bool ModifiedTime(const std::string& path, long long& nanoseconds);
