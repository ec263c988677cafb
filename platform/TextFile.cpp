/*
 * Buffers reads and writes on a descriptor that neither class closes. The reader loads a new block
 * once the last one is used up, and PeekAhead looks further without moving pos_ or the file
 * offset. The writer gathers bytes in its buffer and has no destructor to empty it, so the last
 * bytes need a final Flush. In both classes the first error stays in error_ and stops further
 * work.
 */
#include "platform/TextFile.hpp"

#include "platform/FileOps.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

// A size of 0 becomes 1, because a read of no bytes would look like the end of the file.
TLineReader::TLineReader(int fd, std::size_t bufferSize)
    : fd_(fd), buffer_(bufferSize ? bufferSize : 1) {}

bool TLineReader::Fill() {
    if (eof_ || error_)
        return false;
    std::size_t n = 0;
    error_ = ReadSome(fd_, buffer_.data(), buffer_.size(), n);
    if (error_ || n == 0) {
        eof_ = !error_;
        return false;
    }
    pos_ = 0;
    len_ = n;
    return true;
}

long TLineReader::PeekAhead(unsigned long long skip, char* out, std::size_t size) {
    if (error_)
        return -1;
    const std::size_t buffered = len_ - pos_;
    if (skip < buffered) {
        const std::size_t n = std::min(size, buffered - static_cast<std::size_t>(skip));
        std::memcpy(out, buffer_.data() + pos_ + skip, n);
        return static_cast<long>(n);
    }
    if (eof_)
        return 0;
    // The file offset stands at the end of what the buffer holds.
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end < 0) {
        error_ = errno;
        return -1;
    }
    for (;;) {
        // With 10 bytes buffered and skip 25, this reads 15 bytes past the file offset, which
        // pread leaves in place.
        const ssize_t n = ::pread(fd_, out, size, end + static_cast<off_t>(skip - buffered));
        if (n >= 0)
            return static_cast<long>(n);
        if (errno != EINTR) {
            error_ = errno;
            return -1;
        }
    }
}

// At least one byte, or Put could never move its data forward.
TLineWriter::TLineWriter(int fd, std::size_t bufferSize)
    : fd_(fd), buffer_(bufferSize ? bufferSize : 1) {}

bool TLineWriter::Put(const char* data, std::size_t size) {
    while (size > 0) {
        if (used_ == buffer_.size() && !Flush())
            return false;
        const std::size_t n = std::min(size, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, data, n);
        used_ += n;
        data += n;
        size -= n;
    }
    return true;
}

bool TLineWriter::WriteLine(const std::string& line) {
    if (error_)
        return false;
    return Put(line.data(), line.size()) && Put("\n", 1);
}

bool TLineWriter::Flush() {
    if (error_)
        return false;
    error_ = WriteAll(fd_, buffer_.data(), used_);
    used_ = 0;
    return error_ == 0;
}
