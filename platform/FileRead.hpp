// Opening files to read them. Every open is non-blocking, so that a FIFO under the name cannot
// hang the caller before the type test refuses it, and every status is an errno value.
#pragma once

#include "platform/UniqueFd.hpp"

#include <cstddef>
#include <string>
#include <sys/stat.h>

// Opens path read-only and fstats it, whatever kind of entry it is.
int OpenForReading(const std::string& path, TUniqueFd& fd, struct stat& st);

// OpenForReading of a regular file: EISDIR for a folder and EINVAL for any other entry that is no
// regular file (a FIFO or a device could block or never end), with fd then closed.
int OpenRegularFile(const std::string& path, TUniqueFd& fd, struct stat& st);

// The regular file at path read whole into bytes (appended), as OpenRegularFile refuses others.
// A file larger than maxBytes fails with EFBIG, also one that grows past it while it is read.
int ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);
