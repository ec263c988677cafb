/*
 * Wraps a memfd whose one offset serves both writing and reading, so ReadAll rewinds first and
 * leaves it at the end.
 */
#include "platform/MemoryFile.hpp"

#include "platform/FileOps.hpp"

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

int TMemoryFile::Create(const char* name) {
    fd_ = TUniqueFd(::memfd_create(name, MFD_CLOEXEC));
    return fd_.IsOpen() ? 0 : errno;
}

int TMemoryFile::Rewind() {
    return ::lseek(fd_.Get(), 0, SEEK_SET) == 0 ? 0 : errno;
}

int TMemoryFile::ReadAll(std::string& bytes) {
    bytes.clear();
    if (const int err = Rewind())
        return err;
    char chunk[16 * 1024];
    for (;;) {
        std::size_t n = 0;
        if (const int err = ReadSome(fd_.Get(), chunk, sizeof chunk, n))
            return err;
        // Zero bytes without an error mean the end; a failure midway leaves the earlier chunks in
        // bytes.
        if (n == 0)
            return 0;
        bytes.append(chunk, n);
    }
}
